#pragma once

#include <QString>
#include <QStringList>

// Configuration values shared by the whole program. The start-up fills them once from the
// settings store and the command line; the rest of the program only reads them (the menu
// names are refilled by the menu-variants window).

inline int Build_Number = 0;

// Base folder without a trailing separator, and its data and templates subfolders.
inline QString Bases_Dir;
inline QString Data_Subdir;
inline QString Templates_Subdir;

// Database file names in the data folder.
inline QString Calc_Base_File;
inline QString Prod_Base_File;
inline QString Bl_List_File;

// Table names.
inline QString Client_Table;
inline QString Price_Table;
inline QString Real_Table;
inline QString Nakl_Table;
inline QString EDI_Table;
inline QString Menu_Table;
inline QString Prod_Table;
inline QString Bl_Bases_Table;

// Names of the menu variants, in order (item 0 is variant 1).
inline QStringList Menu_Names;

// Layout of the menu template.
inline int Menu_First_Row = 10;
inline int Menu_First_Col = 1;
inline int Menu_Name_Col = 2;
inline int Menu_Out_Col = 9;
inline int Menu_Price_Col = 10;
inline bool Menu_Mark_Groups = true;
