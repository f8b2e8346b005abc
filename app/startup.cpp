#include "app/startup.h"

#include <string>

#include "kit/procedures.h"
#include "records/backup.h"
#include "records/error_state.h"
#include "records/fields.h"
#include "records/in_use.h"
#include "screen/screen.h"

namespace {

std::string note;

// Whether the file was refused because another process holds it.
bool held_elsewhere(const records::RecordFile& file) {
    for (records::File f :
         {records::File::RRCAT, records::File::ROSTER, records::File::SCALES, records::File::ROADNAME}) {
        if (records::file(f).name() == file.name()) return records::held_elsewhere(f);
    }
    return false;
}

void show_status(const std::string& text) { screen::show(25, 1, screen::centre(text, 80)); }

// Long work on a file (a key rebuild, a layout upgrade, the whole check of
// the keys) shows how far it is at the right end of the status line, in
// the blanks that centre its text: "nn%" in columns 77-80.
struct ProgressOnStatusLine {
    ProgressOnStatusLine() {
        records::set_progress_hook([](int percent) {
            std::string text = std::to_string(percent) + "%";
            screen::show(25, 81 - 4, std::string(4 - text.size(), ' ') + text);
        });
    }
    ~ProgressOnStatusLine() { records::set_progress_hook(nullptr); }
    ProgressOnStatusLine(const ProgressOnStatusLine&) = delete;
    ProgressOnStatusLine& operator=(const ProgressOnStatusLine&) = delete;
};

// Shows the message in the stop window for ever: Enter shows it again, built
// from the same parts; Esc ends the program.
[[noreturn]] void stop_loop(const std::string& lead, const std::string& name) {
    for (;;) screen::stop(lead + name + " - Error: " + records::error_text());
}

// A backup set of the opened files when they changed; a backup that fails
// says so on the bottom row over the main menu until the first key.
void back_up() {
    const records::BackupResult backup = records::make_automatic_backup();
    if (backup.outcome != records::Backup::Failed) return;
    const std::string text = " BACKUP NOT MADE: " + backup.reason + " ";
    screen::notice(25, static_cast<int>(80 - text.size()) / 2 + 1, text, screen::on(screen::BLACK, screen::LIGHT_GREY));
}

}  // namespace

const std::string& end_note() { return note; }

void program_body() {
    screen::set_colour(screen::LIGHT_GREY, screen::BLACK);
    screen::blank();
    G_OPENFILES();
    back_up();
    screen::colour_off();
    MAIN();
}

void G_OPENFILES() {
    const ProgressOnStatusLine progress;
    G_OPENFILES2(records::RRCAT());
    G_OPENFILES2(records::ROSTER());
    G_OPENFILES2(records::SCALES());
    G_OPENFILES2(records::ROADNAME());
    screen::blank();
}

void G_OPENFILES2(records::RecordFile& file) {
    const records::Text<64> padded_name(file.name());
    const std::string name = padded_name.clip();

    note.clear();
    show_status("OPENING FILE: " + name);
    file.open();
    if (records::error_text().empty()) return;

    switch (records::error_code()) {
    case 46:
    case 38:  // a damaged key: rebuilt like a missing one
        screen::set_colour(screen::BLACK, screen::LIGHT_GREY);
        show_status("REBUILDING KEY FILES FOR " + name);
        file.build_keys();
        if (!records::error_text().empty()) stop_loop("Cannot Build ", name);
        screen::set_colour(screen::LIGHT_GREY, screen::BLACK);
        screen::blank(25, 1, 1, 80);
        return;
    case 2:
        file.create();
        if (!records::error_text().empty()) stop_loop("Cannot Create ", name);
        return;
    case 73:
        // The stop window keeps 46 characters: the padded name pushes the
        // error text out of sight, and only the lead and the name show.
        for (;;) screen::stop("Cannot Open Memo File for " + padded_name.str() + records::error_text());
    default:
        if (records::error_code() == records::ACCESS_DENIED && held_elsewhere(file))
            note = "the record files are in use by another CARLEDGER";
        stop_loop("Cannot Open ", name);
    }
}
