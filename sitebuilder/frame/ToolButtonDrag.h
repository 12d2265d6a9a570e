#pragma once
// The drag of an item tool button: a left press that moves past the drag
// distance drags a new item of the button's kind through the designer's
// port; a press without movement stays the button's click.
#include <QObject>
#include <QPoint>

class QAbstractButton;

class TToolButtonDrag : public QObject {
public:
    // Watches `button` (and is deleted with it); `tag` is its item tool tag.
    TToolButtonDrag(QAbstractButton* button, int tag);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QAbstractButton* button_;
    int tag_;
    QPoint pressAt_;
    bool armed_ = false;
};
