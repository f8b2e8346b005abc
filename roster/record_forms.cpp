#include "roster/record_forms.h"

#include <cstdint>
#include <stdexcept>

#include "kit/procedures.h"
#include "kit/request.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/window_fields.h"

namespace roster {

namespace keys = screen::keys;
using records::ROS;

namespace {

// Reads the form field's value in its lookup file; when it is not there,
// the lookup table opens as a pick list. The failed read leaves the file
// without a current record and the typed value in its buffer, and a pick
// list opens at its buffer's value then: at the nearest entry.
template <std::size_t N>
void look_up(kit::Procedure table, records::RecordFile& file, records::Key key, records::Text<N>& lookup_value,
             records::Text<N>& value, int field) {
    lookup_value = value;
    file.get(key);
    if (records::error_code() == 0) return;
    if (kit::pick(table, value, lookup_value))
        screen::display_fields(field, field);
    else
        screen::select_field(field);
}

class RecordFormHooks : public tables::FormHooks {
public:
    explicit RecordFormHooks(const RecordFormDef& def) : def_(def), fields_(record_form_fields(def)) {}

    void show_message_line() override { screen::assign(RECORD_NUMBER, ROS.RECORDNUMBER); }

    void alert_keys() override {
        screen::alert(keys::F1);
        screen::alert(keys::F5);
        if (fields_.prototype_road != 0) screen::alert(keys::F2);
    }

    bool own_key(int key, int field) override {
        if (key == keys::F1 || key == keys::F5) {
            screen::update_fields(field, field);
            {
                const kit::KeepRequest keep;
                if (key == keys::F1) {
                    def_.help();
                } else {
                    const records::RosRecord kept = ROS;
                    def_.print();
                    ROS = kept;
                }
            }
            screen::select_field(field);
            return true;
        }
        if (key == keys::F2 && field != fields_.prototype_road) {
            screen::beep();
            screen::select_field(field);
            return true;
        }
        return false;
    }

    void field_completed(int field) override {
        using namespace records;
        if (field == fields_.category)
            look_up(CATTABLE, RRCAT(), CAT_RRCATEGORY, CAT.CATEGORY, ROS.CATEGORY, field);
        else if (field == fields_.scale)
            look_up(SCALETABLE, SCALES(), SCA_MODSCALE, SCA.SCALE, ROS.MODSCALE, field);
        else if (field == fields_.road)
            look_up(NAMETABLE, ROADNAME(), ROA_ROADNAME_KEY, ROA.RPTMARK, ROS.MODROAD, field);
        else if (field == fields_.prototype_road)
            prototype_road(field);
    }

private:
    // The prototype marks are read in ROADNAME.DAT only when F2 asks for the
    // table, which then opens at them (or at the nearest entry).
    static void prototype_road(int field) {
        using namespace records;
        if (screen::key_code() == keys::F2) {
            screen::update_fields();
            ROA.RPTMARK = ROS.PROROAD;
            ROADNAME().get(ROA_ROADNAME_KEY);
            if (!kit::pick(NAMETABLE, ROS.PROROAD, ROA.RPTMARK)) {
                screen::select_field(field);
                return;
            }
            screen::display_fields(field, field);
        }
        if (ROS.PROROAD.blank()) {
            screen::beep();
            screen::select_field(field);
        }
    }

    const RecordFormDef& def_;
    const RecordFormFields fields_;
};

}  // namespace

RecordFormFields record_form_fields(const RecordFormDef& def) {
    const screen::Window& w = *def.form.window;
    const RecordFormFields f{.category = screen::field_of(w, ROS.CATEGORY),
                             .scale = screen::field_of(w, ROS.MODSCALE),
                             .road = screen::field_of(w, ROS.MODROAD),
                             .prototype_road = screen::field_of(w, ROS.PROROAD)};
    if (f.category == 0 || f.scale == 0 || f.road == 0)
        throw std::logic_error("a record form needs the category-type, scale and railroad marks fields");
    return f;
}

void run_record_form(const RecordFormDef& def) {
    RecordFormHooks hooks(def);
    tables::run_form(def.form, hooks);
}

}  // namespace roster
