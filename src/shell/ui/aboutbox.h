#pragma once

#include <QDialog>
#include <QWidget>

class QLabel;
class QVariantAnimation;
class QAnimationGroup;

// A lit cube with "ZELTRIX" on its sides, turning about its vertical axis; red while the mouse is over it.
class CubeView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal angle READ angle WRITE setAngle)
    Q_PROPERTY(QColor colour READ colour WRITE setColour)
public:
    explicit CubeView(QWidget *parent = nullptr);
    qreal angle() const { return m_angle; }
    void setAngle(qreal a);
    QColor colour() const { return m_colour; }
    void setColour(const QColor &c);
    bool hovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    void fadeTo(const QColor &c);
    qreal m_angle = 0;
    QColor m_colour;
    bool m_hovered = false;
    QAnimationGroup *m_turn;
    QVariantAnimation *m_fade;
};

// The About box `TfrmAbout`: borderless, translucent, the caption with the version, the turning cube, Close.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(const QString &maincaption, QWidget *parent = nullptr);
    void FormActivate();

protected:
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *) override;

private:
    QString m_caption;
    QLabel *m_text1;
};
