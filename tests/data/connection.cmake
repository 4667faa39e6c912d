kolmirt_add_test(test_connection SOURCES test_connection.cpp LIBS kolmirt_data SQLite::SQLite3)
