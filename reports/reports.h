// The print menus and the printed rosters.
#pragma once

void STANDARDLIST();  // the STANDARD print menu
void SHORTCATLIST();  // STANDARD roster by category-type
void SHORTMRRLIST();  // STANDARD roster by model railroad
