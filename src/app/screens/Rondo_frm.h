#pragma once

#include <QWidget>

// The splash window shown while the program starts: "ロンド" on white with two ovals.
class Rondo_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Rondo_frm(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
