#pragma once

struct sqlite3;

// The engine handle of connection n (1-based, as for Set_Active_Base); throws clsError
// "Нет такого подключения к базе" when there is none. For the data folder's own use.
sqlite3* Connection_Handle(int connection);
