// Start-up: the program body and the opening of the record files.
//
// program_body() blanks the screen in light grey on black, opens the four
// record files in their fixed order (creating missing ones, rebuilding
// missing keys), switches the colour override off and runs the main menu;
// it returns when the main menu does. Between the two it makes a backup
// set of the files when they changed (records/backup.h); a backup that
// fails leaves a notice on row 25 of the main menu until the first key. A file that can be neither opened nor
// created nor rebuilt stops in the stop window, whose Esc ends the program
// (screen::EndProgram); the file is never tried again and never changed.
// Long work on a file (a key rebuild, a layout upgrade, the whole check of
// the keys) shows its percentage done at the right end of row 25 (columns
// 77-80), beside the status line's text, which stays as it is.
#pragma once

#include <string>

#include "records/record_file.h"

void program_body();
// A line for standard error once the terminal is restored, or "": set when a
// file was refused because another CARLEDGER holds the record files.
const std::string& end_note();
void G_OPENFILES();
// Returns only when the file is open.
void G_OPENFILES2(records::RecordFile& file);
