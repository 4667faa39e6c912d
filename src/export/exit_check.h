#pragma once

// For the tests only: a check of how the program ends after it has used the office. The
// program that users run never sets the environment variable KOLMIRT_EXIT_CHECK, and without
// it nothing happens here. The test of the program's end starts the real program with it: once
// the main window is up, the program makes the costing card of a one-line dish, prints
// "office <pid>" on its standard output, loses its office when the variable says
// "office-gone", and then closes its windows as the user would. Message boxes are written to
// the error stream as "message: <text>" and answered with their first button.
void Run_Exit_Check();
