#pragma once

// The main window's command "Перенести базы на сервер…": the three bases of the data folder
// copied to a PostgreSQL server (each base in one transaction, every table checked against its
// file), then the settings made to name the server, which the program uses from its next start.
// The files stay as they were. The password is not asked for: libpq reads it from ~/.pgpass.
void Move_Bases_To_Server();
