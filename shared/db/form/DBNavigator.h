#pragma once
// The navigator beside a data-aware grid: first, prior, next and last row.
// It moves the grid's current row, and with it a table model's cursor.
#include <QWidget>

class QToolButton;
class TDBGrid;

class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    void SetGrid(TDBGrid* grid);

    void First();
    void Prior();
    void Next();
    void Last();

signals:
    // The grid's new current row.
    void Moved(int row);

private:
    void MoveTo(int row);

    TDBGrid* grid_ = nullptr;
};
