/*
 * Holds the single signal object, created at the first Instance call.
 */
#include "model/list_changes.h"

clsList_Changes& clsList_Changes::Instance()
{
    static clsList_Changes changes;
    return changes;
}
