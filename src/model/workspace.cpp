/*
 * Resets the shared dish slots; clearing first keeps slot 1's old list from surviving the resize.
 */
#include "model/workspace.h"

void Create_Menu_Dishes()
{
    Menu_Dishes.Clear();
    Menu_Dishes.Resize(1);
}
