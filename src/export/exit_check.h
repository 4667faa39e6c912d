#pragma once

// A check of how the program ends after it has used the office, asked for by the
// environment variable KOLMIRT_EXIT_CHECK. Once the main window is up, the program makes
// the costing card of a one-line dish, prints "office <pid>" on its standard output, loses
// its office when the variable says "office-gone", and then closes its windows as the user
// would. Message boxes are written to the error stream as "message: <text>" and answered
// with their first button. Without the variable nothing happens.
void Run_Exit_Check();
