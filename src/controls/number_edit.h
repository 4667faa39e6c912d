#pragma once

#include "model/messages.h"
#include "model/number_rules.h"

#include <QLineEdit>

#include <optional>

// The one field for a typed number, in every window and as the editor of every grid's number
// cells (clsCell_Editor). Each field declares its kind (price, markup, mass, retention,
// percent, count, scale, sum difference) and the name it is called by in messages. Nothing
// typed is dropped or changed on the way: the text is read by the number rules when it is
// taken, a comma or a point, spaces between digit groups; a minus where the kind has one;
// refused otherwise, with a message that names the field (and the range).
//
// Usage:
//   auto* price = new clsNumber_Edit(Number_Kind::Price, "Цена за 1 ед.", this);
//   price->setObjectName("txtPrice");
//   std::optional<double> value;
//   if (!price->Take(value, Title))   // refused: said in a box, the focus back in the field
//       return;
//   ... store *value (nothing only when the field is blank and Set_Blank_Allowed(true)) ...
class clsNumber_Edit : public QLineEdit
{
    Q_OBJECT
public:
    clsNumber_Edit(Number_Kind kind, const QString& field, QWidget* parent = nullptr);

    Number_Kind Kind() const { return m_Kind; }
    const QString& Field() const { return m_Field; }
    // A grid's editor changes kind and name with the column it edits.
    void Set_Kind(Number_Kind kind, const QString& field);

    // A field that may stay blank (an optional markup) reads as no number then, without a
    // refusal; by default a blank field is refused as "not given".
    void Set_Blank_Allowed(bool allowed) { m_Blank_Allowed = allowed; }
    bool Blank_Allowed() const { return m_Blank_Allowed; }

    // The typed text by the rules of the kind: the value, or the refusal in the words a user is
    // shown. A blank field allowed to be blank has neither.
    Number_Check Check() const;
    // The typed number into value (nothing for an allowed blank); false when refused, after
    // saying so in an exclamation box with that title and putting the focus back here.
    bool Take(std::optional<double>& value, const QString& title = App_Title);

private:
    Number_Kind m_Kind;
    QString m_Field;
    bool m_Blank_Allowed = false;
};
