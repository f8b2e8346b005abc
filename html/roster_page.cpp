/*
 * Builds the page in two stages. add_record renders each record at once into two growing strings,
 * one of HTML table rows and one of JSON rows, and adds its amounts to the sums by category, scale
 * and railroad; write() then puts the fixed parts, those strings and the sums together without
 * changing the object. Railroad names are looked up while a record is added, so a railroad added
 * later is missing from the rows before it. The order of COLUMNS governs headings, cells and JSON
 * alike.
 */
#include "html/roster_page.h"

#include <array>

#include "csv/values.h"
#include "html/escape.h"
#include "html/page_assets.h"
#include "values/ascii.h"

namespace html {

namespace {

// The kind decides both forms of a cell: Number and Money become bare integers in the JSON, the
// others quoted strings. write() also passes it to the script as a word.
enum class Kind { Text, Number, Money, Railroad, Notes };

struct Column {
    const char* id;  // the script's and the style's name of the column
    const char* heading;
    Kind kind;
};

// The columns of the table and of the script's rows, in this order; the
// script's rows end with the photo.
constexpr Column COLUMNS[] = {
    {"num", "No.", Kind::Number},
    {"cat", "Category-Type", Kind::Text},
    {"scale", "Scale", Kind::Text},
    {"road", "Railroad", Kind::Railroad},
    {"rnum", "Number", Kind::Number},
    {"mfgr", "Manufacturer", Kind::Text},
    {"model", "Model", Kind::Text},
    {"mat", "Material", Kind::Text},
    {"paint", "Paint/Color", Kind::Text},
    {"cost", "Cost $", Kind::Money},
    {"loc", "Location", Kind::Text},
    {"value", "Value $", Kind::Money},
    {"pmfgr", "Prototype Manufacturer", Kind::Text},
    {"pmodel", "Prototype Model", Kind::Text},
    {"proad", "Prototype Railroad", Kind::Railroad},
    {"pnum", "Prototype Number", Kind::Number},
    {"notes", "Notes", Kind::Notes},
};
// The count follows the array, but positions are also written out as numbers in cells_of and
// add_record (1, 2, 3 and 14 among them). A column inserted in the middle means renumbering those.
constexpr std::size_t COLUMN_COUNT = std::size(COLUMNS);

// One field of a record: units for the Number and Money columns, text for the others.
struct Cell {
    std::string text;
    std::int64_t units = 0;
};

template <std::size_t N>
void text_of(const values::Text<N>& t, Cell& c) {
    csv::export_text(t.data(), static_cast<int>(N), c.text);
}

void cells_of(const records::RosRecord& r, std::array<Cell, COLUMN_COUNT>& c) {
    // The array is reused from record to record, so old texts must go; units need no reset, as the
    // columns that read them are set again below.
    for (Cell& cell : c) cell.text.clear();
    c[0].units = r.RECORDNUMBER.units;
    text_of(r.CATEGORY, c[1]);
    text_of(r.MODSCALE, c[2]);
    text_of(r.MODROAD, c[3]);
    c[4].units = r.MODNUMBER.units;
    text_of(r.MODMFGR, c[5]);
    text_of(r.MODMODEL, c[6]);
    text_of(r.MODMATERIAL, c[7]);
    text_of(r.MODPAINT, c[8]);
    c[9].units = r.COST.units;
    text_of(r.LOCATION, c[10]);
    c[11].units = r.CURRENTVALUE.units;
    text_of(r.PROMFGR, c[12]);
    text_of(r.PROMODEL, c[13]);
    text_of(r.PROROAD, c[14]);
    c[15].units = r.PRONUMBER.units;
    csv::export_notes(r.NOTES.data(), c[16].text);
}

// A text as its keys compare it: the stored characters without the blanks
// that pad them, a-z as capitals.
template <std::size_t N>
std::string key_of(const values::Text<N>& t) {
    // Trailing blanks and small letters make no difference to a key: Atsf followed by blanks and
    // ATSF both become ATSF, and so share one sum and one railroad name.
    std::string k = t.clip();
    values::to_upper(k);
    return k;
}

// Ends in the middle of a quoted source; write() adds the hash and the closing quote.
const char* const CSP_FRONT = "default-src 'none'; script-src 'sha256-";

std::string with_commas(std::uint64_t n) {
    std::string digits = std::to_string(n);
    // Works from the right, so the places still to come are not shifted: 1234567 becomes 1234,567
    // and then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

std::string money(std::int64_t cents) {
    // Negated as unsigned, because the lowest int64 value has no positive counterpart and negating
    // it as signed would overflow.
    const std::uint64_t mag = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const std::string whole = with_commas(mag / 100);
    std::string out = cents < 0 ? "-" : "";
    // Two digits are written even below ten: -5 cents has whole part 0 and frac 5, giving -0.05.
    // The sign is set apart, since the whole part alone would lose it.
    const auto frac = static_cast<int>(mag % 100);
    out += whole;
    out.push_back('.');
    out.push_back(static_cast<char>('0' + frac / 10));
    out.push_back(static_cast<char>('0' + frac % 10));
    return out;
}

void RosterPage::add_railroad(const records::RoaRecord& roa) {
    std::string name;
    csv::export_text(roa.ROADNAMES.data(), static_cast<int>(roa.ROADNAMES.width), name);
    // emplace leaves an existing entry alone, so of two railroads with the same key the first
    // added gives the name.
    railroad_names_.emplace(key_of(roa.RPTMARK), std::move(name));
}

void RosterPage::add_record(const records::RosRecord& ros, const std::string& photo) {
    // Kept between calls so that the strings can reuse their storage; thread_local gives each
    // thread its own set.
    static thread_local std::array<Cell, COLUMN_COUNT> cells;
    cells_of(ros, cells);
    // Counted before the row is built, because the separator below tests for count_ == 1.
    ++count_;
    auto add_to = [&](Groups& groups, std::string key, const std::string& shown) {
        // A new key starts with zero sums and takes this record's spelling as the one shown; later
        // spellings of the same key only add to the sums.
        auto [at, added] = groups.try_emplace(std::move(key));
        if (added) at->second.shown = shown;
        ++at->second.pieces;
        at->second.cost += ros.COST.units;
        at->second.value += ros.CURRENTVALUE.units;
    };
    add_to(by_category_, key_of(ros.CATEGORY), cells[1].text);
    add_to(by_scale_, key_of(ros.MODSCALE), cells[2].text);
    add_to(by_railroad_, key_of(ros.MODROAD), cells[3].text);
    // Each record enters every grouping exactly once, so this one total serves as the last line of
    // all three summary tables.
    ++all_.pieces;
    all_.cost += ros.COST.units;
    all_.value += ros.CURRENTVALUE.units;
    // Looked up by key but stored under the text as exported, which is what the JSON rows carry.
    // Two spellings of the same marks therefore get an entry each, and only railroads that occur
    // in the roster are passed on.
    for (auto [field, marks] : {std::pair{&ros.MODROAD, 3}, std::pair{&ros.PROROAD, 14}}) {
        auto name = railroad_names_.find(key_of(*field));
        if (name != railroad_names_.end())
            names_used_.try_emplace(cells[static_cast<std::size_t>(marks)].text, name->second);
    }

    std::string& t = table_rows_;
    std::string& j = json_rows_;
    // The end tags of rows and cells are left out here, as HTML allows: the next cell or row
    // closes the one before.
    t += "<tr>";
    j += count_ == 1 ? "[" : ",\n[";
    for (std::size_t i = 0; i < COLUMN_COUNT; ++i) {
        const Column& col = COLUMNS[i];
        const Cell& cell = cells[i];
        if (i) j.push_back(',');
        switch (col.kind) {
        case Kind::Number:
            t += "<td class=n>";
            t += std::to_string(cell.units);
            j += std::to_string(cell.units);
            break;
        case Kind::Money:
            t += "<td class=n>";
            t += money(cell.units);
            // The JSON keeps whole cents where the table shows the formatted amount: 123450 here,
            // 1,234.50 there.
            j += std::to_string(cell.units);
            break;
        case Kind::Railroad: {
            t += "<td>";
            append_text(t, cell.text);
            // There are two Railroad columns, at 3 and 14; any i other than 3 in this case is the
            // prototype's.
            auto name = railroad_names_.find(key_of(i == 3 ? ros.MODROAD : ros.PROROAD));
            if (name != railroad_names_.end() && !name->second.empty()) {
                t += " <small>";
                append_text(t, name->second);
                t += "</small>";
            }
            append_json(j, cell.text);
            break;
        }
        case Kind::Notes:
            t += "<td class=notes>";
            append_text(t, cell.text);
            append_json(j, cell.text);
            break;
        case Kind::Text:
            t += "<td>";
            append_text(t, cell.text);
            append_json(j, cell.text);
            break;
        }
    }
    t += "\n";
    j.push_back(',');
    // The photo is one element more than there are columns: the bare number 0 for none, else a
    // string.
    if (photo.empty())
        j.push_back('0');
    else
        append_json(j, photo);
    j.push_back(']');
}

void RosterPage::write_group(std::string& p, const char* heading, const char* what, const Groups& groups) const {
    p += "<table class=sums><caption>By ";
    p += what;
    p += "</caption>\n<thead><tr><th>";
    p += heading;
    p += "<th class=n>Pieces<th class=n>Cost $<th class=n>Value $</thead>\n<tbody>\n";
    // The map is ordered by key, so the lines come out in byte order of the capitals, with a blank
    // value, whose key is empty, first.
    for (const auto& [key, sums] : groups) {
        p += "<tr><td>";
        if (sums.shown.empty())
            p += "<i>(blank)</i>";
        else
            append_text(p, sums.shown);
        // Compares addresses, not contents: only the railroad table has keys that are marks, so
        // only there can a name be looked up.
        if (&groups == &by_railroad_) {
            auto name = railroad_names_.find(key);
            if (name != railroad_names_.end() && !name->second.empty()) {
                p += " <small>";
                append_text(p, name->second);
                p += "</small>";
            }
        }
        p += "<td class=n>" + with_commas(static_cast<std::uint64_t>(sums.pieces)) + "<td class=n>" + money(sums.cost) +
             "<td class=n>" + money(sums.value) + "\n";
    }
    p += "</tbody>\n<tfoot><tr><th>All<td class=n>" + with_commas(static_cast<std::uint64_t>(all_.pieces)) +
         "<td class=n>" + money(all_.cost) + "<td class=n>" + money(all_.value) + "</tfoot>\n</table>\n";
}

void RosterPage::write_summary(std::string& p) const {
    p += "<section id=summary>\n<h2>Summary</h2>\n<div class=groups>\n";
    write_group(p, "Category-Type", "category-type", by_category_);
    write_group(p, "Railroad", "railroad", by_railroad_);
    write_group(p, "Scale", "scale", by_scale_);
    p += "</div>\n</section>\n";
}

// Sends the page in pieces, so that the two long row strings go straight from the members to the
// stream and are not copied into p.
bool RosterPage::write(std::ostream& out) const {
    std::string p;
    p.reserve(64 * 1024);
    p += "<!DOCTYPE html>\n<html lang=en>\n<head>\n<meta charset=utf-8>\n"
         "<meta http-equiv=Content-Security-Policy content=\"";
    p += CSP_FRONT;
    p += PAGE_SCRIPT_SHA256;
    p += "'; style-src 'sha256-";
    p += PAGE_STYLE_SHA256;
    p += "'; img-src data:; base-uri 'none'; form-action 'none'\">\n"
         "<meta name=viewport content=\"width=device-width, initial-scale=1\">\n"
         "<title>CARLEDGER roster</title>\n<style>";
    // The hash in the policy covers the exact bytes between the style tags. A space or line break
    // added around PAGE_STYLE would make the browser refuse the style.
    p += PAGE_STYLE;
    p += "</style>\n</head>\n<body>\n<header>\n<h1>CARLEDGER roster</h1>\n<p id=made>";
    p += with_commas(static_cast<std::uint64_t>(count_)) + (count_ == 1 ? " piece" : " pieces") + ", cost $" +
         money(all_.cost) + ", value $" + money(all_.value) + "; made ";
    // Escaped like a stored text, since the constructor takes any string.
    append_text(p, made_);
    // The app part starts hidden and the full table stands inside noscript, so a browser without
    // scripting shows the table and not the empty controls.
    p += "</p>\n</header>\n<main>\n"
         "<div id=app hidden>\n<div class=controls>\n"
         "<input id=search type=search placeholder=\"Search every field\" autocomplete=off spellcheck=false "
         "aria-label=Search>\n"
         "<select id=f-cat aria-label=Category-Type><option value=\"\">All types</option></select>\n"
         "<select id=f-scale aria-label=Scale><option value=\"\">All scales</option></select>\n"
         "<select id=f-road aria-label=Railroad><option value=\"\">All railroads</option></select>\n"
         "<select id=sort aria-label=\"Sort by\"></select>\n<button id=reverse type=button>Reverse</button>\n"
         "</div>\n<p id=totals aria-live=polite><span id=count></span>; cost $<span id=sum-cost></span>, "
         "value $<span id=sum-value></span></p>\n"
         "<div id=list><div id=head class=\"row head\"></div><div id=spacer><div id=rows></div></div></div>\n"
         "</div>\n<noscript>\n<div class=wide><table class=inventory>\n<thead><tr>";
    for (const Column& c : COLUMNS) {
        p += c.kind == Kind::Number || c.kind == Kind::Money ? "<th class=n>" : "<th>";
        p += c.heading;
    }
    p += "</thead>\n<tbody>\n";
    out.write(p.data(), static_cast<std::streamsize>(p.size()));
    out.write(table_rows_.data(), static_cast<std::streamsize>(table_rows_.size()));

    p.clear();
    p += "</tbody>\n</table></div>\n</noscript>\n";
    write_summary(p);
    // A script element of type application/json is data that the browser does not run, so the
    // policy needs no hash for it. The text inside must still not close the element, which
    // append_json sees to.
    p += "</main>\n<div id=viewer hidden></div>\n<script type=application/json id=roster-data>{\"columns\":[";
    for (std::size_t i = 0; i < COLUMN_COUNT; ++i) {
        const Column& c = COLUMNS[i];
        if (i) p.push_back(',');
        // The ids go in unescaped, which holds as long as those in COLUMNS are plain letters.
        p += "{\"id\":\"";
        p += c.id;
        p += "\",\"heading\":";
        append_json(p, c.heading);
        p += ",\"kind\":\"";
        p += c.kind == Kind::Number     ? "number"
             : c.kind == Kind::Money    ? "money"
             : c.kind == Kind::Railroad ? "railroad"
             : c.kind == Kind::Notes    ? "notes"
                                        : "text";
        p += "\"}";
    }
    p += "],\n\"railroads\":{";
    // JSON allows no comma after the last entry, so one is written before each entry but the
    // first; with no names the object is simply empty.
    bool first = true;
    for (const auto& [marks, name] : names_used_) {
        if (!first) p.push_back(',');
        first = false;
        append_json(p, marks);
        p.push_back(':');
        append_json(p, name);
    }
    p += "},\n\"rows\":[\n";
    out.write(p.data(), static_cast<std::streamsize>(p.size()));
    out.write(json_rows_.data(), static_cast<std::streamsize>(json_rows_.size()));
    p.clear();
    p += "]}</script>\n<script>";
    // As with the style, nothing may come between the tags and PAGE_SCRIPT, or its hash no longer
    // matches. It stands after the data element, which is thus already parsed when the script
    // runs.
    p += PAGE_SCRIPT;
    p += "</script>\n</body>\n</html>\n";
    out.write(p.data(), static_cast<std::streamsize>(p.size()));
    out.flush();
    // A stream stays failed once a write fails, so one test at the end covers all the writes; the
    // flush comes first so that an error in the last buffered bytes counts too.
    return static_cast<bool>(out);
}

}  // namespace html
