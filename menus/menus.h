// The menu procedures and help windows. Each opens its own window, runs its
// key loop and returns when the user leaves it, restoring what it covered.
#pragma once

void MAIN();          // the main menu; the program ends when it returns
void ROSTERVIEW();    // the level selection: STANDARD or DELUXE
void STANDARDVIEW();  // the STANDARD roster menu
void DELUXEVIEW();    // the DELUXE roster menu

// Help windows. On leaving through Enter or F10 they set REQUEST to 0;
// their callers keep and put back their own REQUEST.
void TABLEHELP();
void SHORTFORMHLP();
void FORMHELP1();
void FORMHELP2();
void HELPPRINT();
