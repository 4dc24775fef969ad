#include "link/ui/porttoolbar.h"

#include "shell/ui/stylebook.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

PortToolBar::PortToolBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToolBar1"));
    setFixedHeight(30);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xdd, 0xe6, 0xf0));
    setPalette(pal);

    ComboBoxDeviceName = new QComboBox(this);
    ComboBoxDeviceName->setObjectName(QStringLiteral("ComboBoxDeviceName"));
    ComboBoxDeviceName->setGeometry(4, 4, 96, 22);
    // Pseudo-terminals and symlinks are not enumerated: a device path may be typed in.
    ComboBoxDeviceName->setEditable(true);
    ComboBoxDeviceName->setInsertPolicy(QComboBox::NoInsert);
    // Device paths are longer than the box: the open list is as wide as its longest entry.
    ComboBoxDeviceName->view()->setTextElideMode(Qt::ElideNone);
    ComboBoxDeviceName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(ComboBoxDeviceName->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        int widest = ComboBoxDeviceName->width();
        for (int i = 0; i < ComboBoxDeviceName->count(); ++i)
            widest = qMax(widest, ComboBoxDeviceName->fontMetrics().horizontalAdvance(ComboBoxDeviceName->itemText(i)) + 30);
        ComboBoxDeviceName->view()->setMinimumWidth(widest);
    });
    connect(ComboBoxDeviceName, &QComboBox::currentTextChanged, ComboBoxDeviceName, &QWidget::setToolTip);

    ComboBoxDeviceBaud = new QComboBox(this);
    ComboBoxDeviceBaud->setObjectName(QStringLiteral("ComboBoxDeviceBaud"));
    ComboBoxDeviceBaud->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("115200"),
                                  QStringLiteral("128000")});
    ComboBoxDeviceBaud->setCurrentIndex(2);
    ComboBoxDeviceBaud->setGeometry(104, 4, 82, 22);

    Rectcp = new QWidget(this);
    Rectcp->setObjectName(QStringLiteral("Rectcp"));
    Rectcp->setGeometry(104, 0, 212, 30);
    auto *ipLabel = new QLabel(QStringLiteral("IP :"), Rectcp);
    ipLabel->setGeometry(0, 6, 22, 18);
    EditHost = new QLineEdit(QStringLiteral("11.11.11.1"), Rectcp);
    EditHost->setObjectName(QStringLiteral("EditHost"));
    EditHost->setGeometry(22, 4, 100, 22);
    auto *portLabel = new QLabel(QStringLiteral("Port :"), Rectcp);
    portLabel->setGeometry(126, 6, 34, 18);
    Editport = new QLineEdit(QStringLiteral("6000"), Rectcp);
    Editport->setObjectName(QStringLiteral("Editport"));
    Editport->setGeometry(160, 4, 50, 22);
    Rectcp->hide();

    ButtonOpenClose = new QPushButton(QString::fromUtf8("联机"), this);
    ButtonOpenClose->setObjectName(QStringLiteral("ButtonOpenClose"));
    ButtonOpenClose->setGeometry(191, 4, 90, 22);
    ButtonOpenClose->setEnabled(false); // enabled once a serial device is found or an entry is chosen
    StyleBook::setStyleLookup(ButtonOpenClose, QStringLiteral("Connectbtn"));

    // The master slider moves every channel, each held inside its limits: to one pulse width, or with
    // "Offset" on, every visible channel by the same amount from the pose it had.
    LabelMaster = new QLabel(QString::fromUtf8("全部舵机"), this);
    LabelMaster->setObjectName(QStringLiteral("LabelMaster"));
    LabelMaster->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CheckMasterOffset = new QCheckBox(QString::fromUtf8("偏移"), this);
    CheckMasterOffset->setObjectName(QStringLiteral("CheckMasterOffset"));
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(500, 2500);
    TrackBar1->setValue(1500);
}

void PortToolBar::fitConnectButton() {
    // "DisConnect" in bold does not fit the design width: the button grows to its caption.
    ButtonOpenClose->resize(qMax(90, ButtonOpenClose->sizeHint().width()), 22);
}

void PortToolBar::showTcpControls(bool tcp) {
    Rectcp->setVisible(tcp);
    ComboBoxDeviceBaud->setVisible(!tcp);
    ButtonOpenClose->move(tcp ? QPoint(320, 4) : QPoint(191, 4));
}

void PortToolBar::resizeEvent(QResizeEvent *) {
    // The master slider is anchored to the right edge, its label and the offset switch before it.
    TrackBar1->setGeometry(width() - 330, 5, 320, 20);
    CheckMasterOffset->setGeometry(width() - 410, 4, 78, 22);
    LabelMaster->setGeometry(width() - 500, 4, 86, 22);
}

void PortToolBar::selectBaudRate(int rate) {
    const QString text = QString::number(rate);
    int index = ComboBoxDeviceBaud->findText(text);
    if (index < 0) {
        ComboBoxDeviceBaud->addItem(text);
        index = ComboBoxDeviceBaud->count() - 1;
    }
    ComboBoxDeviceBaud->setCurrentIndex(index);
}
