#pragma once
// The keyboard focus mover of a form: Return (and Shift+Return) walks a list
// of controls or the tab order; the arrow keys move to the nearest control
// in their direction. Controls are named by their object names.
#include <QObject>
#include <QStringList>
#include <QWidget>

class TFocusManager : public QObject {
    Q_OBJECT
public:
    // Watches the keys of every control of `form`.
    explicit TFocusManager(QWidget* form);

    bool CursorMoveEnabled = false;
    // The modifiers that must be held with the arrows (none: plain arrows).
    Qt::KeyboardModifiers CursorKeyMode = Qt::NoModifier;
    bool ReturnMoveEnabled = false;

    // Empty lines are dropped. An empty CursorMoveList means every control
    // placed directly on the form; an empty ReturnMoveList the tab order.
    void SetCursorMoveList(const QStringList& names);
    void SetReturnMoveList(const QStringList& names);
    const QStringList& CursorMoveList() const { return cursorList_; }
    const QStringList& ReturnMoveList() const { return returnList_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnReturn(QWidget* active, bool backwards);
    bool OnArrow(QWidget* active, int key);
    QWidget* Named(const QString& name) const;
    static void FocusInto(QWidget* target);

    QWidget* form_;
    QStringList cursorList_, returnList_;
};
