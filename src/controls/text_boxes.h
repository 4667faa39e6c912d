#pragma once

// Selects the whole text of the text box that has the input focus; other controls are left alone.
void Select_All_Text();
