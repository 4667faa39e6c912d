/*
 * Classifies tree node keys by prefix, reads their numbers through the key helpers and cuts a dish
 * name out of a node's text, keeping no state.
 */
#include "widgets/menu_keys.h"

#include "settings/helpers.h"

namespace {

bool Has_Prefix(const QString& key, const char* prefix)
{
    // A key shorter than three characters is compared whole, so it matches no prefix.
    return key.left(3) == QLatin1String(prefix);
}

}

bool isMBase(const QString& key) { return Has_Prefix(key, "mbl"); }
bool isBB(const QString& key) { return Has_Prefix(key, "bbl"); }
bool isBl(const QString& key) { return Has_Prefix(key, "blu"); }
bool isPro(const QString& key) { return Has_Prefix(key, "pro"); }
bool isMMenu(const QString& key) { return Has_Prefix(key, "mmn"); }
bool isSMenu(const QString& key) { return Has_Prefix(key, "smn"); }

int FIndex(const QString& key) { return Key_First_Num(key); }
int SIndex(const QString& key) { return Key_Last_Num(key); }

QString Dish_Name_Of_Node(const QString& node_text)
{
    // "Борщ     [250]" gives "Борщ"; a bracket without the five spaces stays in the name.
    const qsizetype at = node_text.indexOf(Node_Text_Separator);
    return at < 0 ? node_text : node_text.left(at);
}
