#pragma once
// The record client's tool bar CoolBar: open, the record commands (register,
// change, delete), show all, clear the screen, the database's connect and
// disconnect (a pair of which one is down, disconnect at first), and the
// hidden export and settings-save commands.
#include <QToolBar>

class QToolButton;

class TClientToolBar : public QToolBar {
public:
    explicit TClientToolBar(QWidget* parent);

    QToolButton* BtOpen() const { return btOpen_; }
    QToolButton* BtTouroku() const { return btTouroku_; }
    QToolButton* BtHenkou() const { return btHenkou_; }
    QToolButton* BtSakujo() const { return btSakujo_; }
    QToolButton* BtAllDisp() const { return btAllDisp_; }
    QToolButton* BtShoukyo() const { return btShoukyo_; }
    QToolButton* BtConnect() const { return btConnect_; }
    QToolButton* BtKaijo() const { return btKaijo_; }
    QToolButton* BtKakidashi() const { return btKakidashi_; }
    QToolButton* BtSetteiHozon() const { return btSetteiHozon_; }

private:
    // A text-only tool button `name` at the end of the bar.
    QToolButton* Add(const char* name, const char* caption);

    QToolButton* btOpen_;
    QToolButton* btTouroku_;
    QToolButton* btHenkou_;
    QToolButton* btSakujo_;
    QToolButton* btAllDisp_;
    QToolButton* btShoukyo_;
    QToolButton* btConnect_;
    QToolButton* btKaijo_;
    QToolButton* btKakidashi_;
    QToolButton* btSetteiHozon_;
};
