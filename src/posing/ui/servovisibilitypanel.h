#pragma once

#include <QFrame>

#include <array>

class QCheckBox;

// The move mode's visibility panel: one check box per channel, S1 to S32, four to a row.
class ServoVisibilityPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int Count = 32;

    explicit ServoVisibilityPanel(QWidget *parent = nullptr);

    QCheckBox *checkBox(int channel) const; // 1..32; nullptr otherwise
    // Sets a box without raising visibilityToggled.
    void setCheckedQuietly(int channel, bool checked);

Q_SIGNALS:
    // The user (or code through the box itself) changed check box `channel`.
    void visibilityToggled(int channel, bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    std::array<QCheckBox *, Count> m_boxes{};
};
