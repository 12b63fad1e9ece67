#pragma once

#include <QLayout>
#include <QList>

// Items of one size laid out in order, wrapping: across then down
// (Qt::Horizontal), or down then across (Qt::Vertical). The yard's button
// bars keep their buttons in query order this way whatever the panel's size.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(Qt::Orientation flow, QWidget* parent = nullptr, int spacing = 2);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return m_flow == Qt::Horizontal; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QSize arrange(const QRect& rect, bool apply) const;
    QSize minimumItemSize() const;

    Qt::Orientation m_flow;
    int m_gap;
    QList<QLayoutItem*> m_items;
};
