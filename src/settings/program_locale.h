#pragma once

// The program's one locale for numbers and dates: Russian (Russia), whatever the system's
// language settings say. Sets QLocale's default and nothing else; call it once at start,
// before any number or date is shown or read. Numbers shown to the user use QLocale().
void Use_Program_Locale();
