// Every procedure of CARLEDGER, as the call tree has them: a menu opens a
// table, a table its form and help, a form the pick lists and its print-out,
// a print menu its reports. A procedure that calls another includes this
// header and nothing of the other's folder.
#pragma once

// Menus and level selection.
void MAIN();          // the main menu; the program ends when it returns
void ROSTERVIEW();    // the level selection: STANDARD or DELUXE
void STANDARDVIEW();  // the STANDARD roster menu
void DELUXEVIEW();    // the DELUXE roster menu

// Help windows. On leaving through Enter or F10 they set REQUEST to DONE;
// their callers keep and put back their own REQUEST.
void TABLEHELP();
void SHORTFORMHLP();
void FORMHELP1();
void FORMHELP2();
void HELPPRINT();

// The lookup tables and their entry forms.
void CATTABLE();
void SCALETABLE();
void NAMETABLE();
void CATFORM();
void SCALEFORM();
void NAMEFORM();

// The STANDARD roster tables and record form.
void STANDARDNAME();  // by model railroad name
void STANDARDCAT();   // by category-type
void SHORTFORM();     // the STANDARD record form

// The DELUXE roster tables, category windows and record form.
void MODROADTABLE();  // by model railroad and number
void PROROADTABLE();  // by prototype railroad and number
void MODELSCALE();    // by scale
void MODMFGRTABLE();  // by model manufacturer
void MODCATTABLE();   // one model category-type
void PROCATTABLE();   // one prototype category-type
void ASKMODTYPE();    // model category-type, then MODCATTABLE
void ASKPROTYPE();    // prototype category-type, then PROCATTABLE
void RECORDFORM();    // the DELUXE record form

// Print-outs and printed rosters.
void SHORTFORMPRT();  // the STANDARD record print-out
void PRTSCREEN();     // the DELUXE record print-out
void STANDARDLIST();  // the STANDARD print menu
void SHORTCATLIST();  // STANDARD roster by category-type
void SHORTMRRLIST();  // STANDARD roster by model railroad
void ROSTERLISTS();   // the DELUXE print menu
void ASK_CAT();       // pick a category-type, print RPT_SELTYPE
void ASK_NAME();      // pick a railroad, print RPT_SELNAME
void RPT_CATTYPE();   // entire roster by category-type
void RPT_ROADNAME();  // entire roster by railroad
void RPT_SELTYPE();   // one category-type
void RPT_SELNAME();   // one railroad
