#pragma once
// The record client's page "マッチング処理": the "#" commands of the
// password checks (call up, change, delete) and BtRead, which reads the
// client definition again.
#include <QWidget>

class QPushButton;

class TMatchingPage : public QWidget {
public:
    explicit TMatchingPage(QWidget* parent);

    QPushButton* BtYobidashi() const { return btYobidashi_; }
    QPushButton* BtHenkou() const { return btHenkou_; }
    QPushButton* BtSakujo() const { return btSakujo_; }
    QPushButton* BtRead() const { return btRead_; }

private:
    QPushButton* btYobidashi_;
    QPushButton* btHenkou_;
    QPushButton* btSakujo_;
    QPushButton* btRead_;
};
