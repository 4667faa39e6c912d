/*
 * Looks up the card's editable texts in one table of keys and built-in wordings, the stored
 * setting taking precedence over the wording.
 */
#include "settings/card_texts.h"

#include "settings/settings_store.h"

namespace {

struct Card_Text
{
    const char* Key;
    const char* Default;
};

const Card_Text Card_Texts[] = {
    {"summ100bl", "Общая стоимость сырьевого набора на 100 блюд"},
    {"sale1bl", "Продажная цена одного блюда"},
    {"out", "Выход в готовом виде"},
    {"ZavTit", "Зав. производством"},
    {"EconTit", "Экономист по ценам"},
    {"DirTit", "УТВЕРЖДАЮ: Директор"},
};

}

QString Card_Text_Default(const QString& key)
{
    for (const Card_Text& text : Card_Texts)
        if (key == QLatin1String(text.Key))
            return QString::fromUtf8(text.Default);
    return {};
}

QString Stored_Card_Text(const QString& key) { return Reg_Get(Sections::Calc, key, Card_Text_Default(key)); }
