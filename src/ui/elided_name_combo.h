#pragma once

#include <QComboBox>

// A combo box whose items are a name followed by a value, such as a
// service and its price ("Entulho - Caminhão (R$ 380,00)"). When an item is
// wider than the box, its name gives way, ending in "…", and what follows
// it stays whole: a price cut mid-digit reads as another price. The list
// the combo drops down shows every item whole (window_title.h).
class ElidedNameComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Adds to any combo an item shown as `name` followed by `rest`: its text is
// the two together, and an ElidedNameComboBox never cuts `rest`.
void addNamedItem(QComboBox* combo, const QString& name, const QString& rest, const QVariant& data);
