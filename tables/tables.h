// The lookup tables and their entry forms, and the globals through which
// tables, forms and pick lists talk.
#pragma once

#include <cstdint>

#include "records/fields.h"

// The request code passed to forms and tables: 1 add, 2 change, 3 delete,
// 4 pick; a form or pick list sets it to 0 when it has done what was asked.
extern std::int16_t REQUEST;
// The message line of every record form.
extern records::Text<30> FORM_MESSAGE;

void CATTABLE();
void SCALETABLE();
void NAMETABLE();
void CATFORM();
void SCALEFORM();
void NAMEFORM();
