#pragma once

// Where the installation keeps its bases, as the settings group "Data" says: "Engine" is
// "sqlite" (the default: files in the data folder) or "postgresql", with "Host", "Port",
// "Database", "User" and "SslMode" of the server. No password is kept: libpq reads it from
// ~/.pgpass or a service file.

#include "data/engine.h"

// Makes the connections made from now on go where the settings say; an "Engine" of any other
// name is refused with clsError naming it, and the files stay in use.
void Apply_Server_Choice();

// Stores the server as the installation's place of its bases, all keys in one write.
void Save_Server_Choice(const Engine::Server_Settings& server);
