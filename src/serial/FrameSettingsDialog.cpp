#include "FrameSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const int kLengthSizes[] = {1, 2, 4};
}

FrameSettingsDialog::FrameSettingsDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("uart_frame_dialog"));
    setWindowTitle(tr("分帧设置"));
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_mode = combo("mode", {tr("按空闲时间"), tr("按帧头帧尾"), tr("按长度字段")});
    form->addRow(tr("分帧方式："), m_mode);
    m_gap = spin("gap", 1, 60000, tr(" 毫秒"));
    m_gap->setToolTip(tr("线路安静这么久，就算一帧结束"));
    form->addRow(tr("空闲时间："), m_gap);
    m_header = new QLineEdit(this);
    m_header->setObjectName(QStringLiteral("uart_frame_header"));
    m_header->setPlaceholderText(tr("如 AA 55，可不填"));
    form->addRow(tr("帧头："), m_header);
    m_footer = new QLineEdit(this);
    m_footer->setObjectName(QStringLiteral("uart_frame_footer"));
    m_footer->setPlaceholderText(tr("如 0D 0A，可不填"));
    form->addRow(tr("帧尾："), m_footer);
    m_lengthOffset = spin("lengthOffset", 0, FrameSplitter::kMaxFrameLimit - 1);
    m_lengthOffset->setToolTip(tr("长度字段在帧里的位置，帧的第一个字节为0"));
    form->addRow(tr("长度位置："), m_lengthOffset);
    m_lengthSize = combo("lengthSize", {tr("1字节"), tr("2字节"), tr("4字节")});
    form->addRow(tr("长度大小："), m_lengthSize);
    m_lengthOrder = combo("lengthOrder", {tr("低字节在前"), tr("高字节在前")});
    form->addRow(tr("字节顺序："), m_lengthOrder);
    m_lengthCounts = combo("lengthCounts", {tr("数据部分"), tr("整帧"), tr("长度之后全部")});
    m_lengthCounts->setToolTip(tr("数据部分：长度字段之后、帧尾之前的字节；"
                                  "长度之后全部：含帧尾"));
    form->addRow(tr("长度计数："), m_lengthCounts);
    m_lengthAdjust = spin("lengthAdjust", -65536, 65536);
    m_lengthAdjust->setToolTip(tr("加到长度值上的数（可为负），例如长度没把校验和算在内时"));
    form->addRow(tr("长度修正："), m_lengthAdjust);
    m_maxFrame = spin("max", 1, FrameSplitter::kMaxFrameLimit, tr(" 字节"));
    form->addRow(tr("最长一帧："), m_maxFrame);
    m_hold = spin("hold", 0, 60000, tr(" 毫秒"));
    m_hold->setSpecialValueText(tr("一直等"));
    m_hold->setToolTip(tr("不完整的帧最多等这么久，然后照原样显示"));
    form->addRow(tr("残帧等待："), m_hold);
    m_time = combo("time", {tr("时刻"), tr("距上一行"), tr("不显示")});
    form->addRow(tr("时间戳："), m_time);
    m_gb18030 = new QCheckBox(tr("按GB18030显示汉字"), this);
    m_gb18030->setObjectName(QStringLiteral("uart_frame_gb18030"));
    form->addRow(QString(), m_gb18030);
    m_file = combo("file", {tr("原始字节"), tr("分帧文本(UTF-8)")});
    m_file->setToolTip(tr("“接收数据到文件”写入的内容"));
    form->addRow(tr("接收文件："), m_file);

    m_gapRows = {m_gap};
    m_markRows = {m_header, m_footer};
    m_lengthRows = {m_lengthOffset, m_lengthSize, m_lengthOrder, m_lengthCounts, m_lengthAdjust};
    m_holdRows = {m_hold};
    connect(m_mode, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &FrameSettingsDialog::showMode);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("uart_frame_problem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: red"));
    m_problem->hide();

    auto *ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("uart_frame_ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("uart_frame_cancel"));
    connect(ok, &QPushButton::clicked, this, [this] {
        if (apply()) {
            hide();
            emit chosen();
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addLayout(buttons);
    setValues(m_split, m_format, m_fileLines);
}

QSpinBox *FrameSettingsDialog::spin(const char *name, int min, int max, const QString &suffix)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(QStringLiteral("uart_frame_") + QLatin1String(name));
    box->setRange(min, max);
    box->setSuffix(suffix);
    return box;
}

QComboBox *FrameSettingsDialog::combo(const char *name, const QStringList &items)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QStringLiteral("uart_frame_") + QLatin1String(name));
    box->addItems(items);
    return box;
}

void FrameSettingsDialog::setValues(
    const FrameSplitter::Settings &split, const FrameFormatter::Options &format, bool fileLines)
{
    m_split = split;
    m_format = format;
    m_fileLines = fileLines;
    m_mode->setCurrentIndex(int(split.mode));
    m_gap->setValue(split.idleGapMs);
    m_header->setText(QString::fromLatin1(split.header.toHex(' ').toUpper()));
    m_footer->setText(QString::fromLatin1(split.footer.toHex(' ').toUpper()));
    m_lengthOffset->setValue(split.lengthOffset);
    m_lengthSize->setCurrentIndex(split.lengthSize == 4 ? 2 : split.lengthSize == 2 ? 1 : 0);
    m_lengthOrder->setCurrentIndex(split.lengthBigEndian ? 1 : 0);
    m_lengthCounts->setCurrentIndex(int(split.lengthCounts));
    m_lengthAdjust->setValue(split.lengthAdjust);
    m_maxFrame->setValue(split.maxFrame);
    m_hold->setValue(split.holdLimitMs);
    const int time[] = {2, 0, 1}; // None, Absolute, SincePrevious as listed
    m_time->setCurrentIndex(time[int(format.time)]);
    m_gb18030->setChecked(format.gb18030);
    m_file->setCurrentIndex(fileLines ? 1 : 0);
    m_problem->hide();
    showMode();
}

void FrameSettingsDialog::showMode()
{
    const auto mode = FrameSplitter::Mode(m_mode->currentIndex());
    for (QWidget *w : qAsConst(m_gapRows))
        w->setEnabled(mode == FrameSplitter::Mode::IdleGap);
    for (QWidget *w : qAsConst(m_markRows))
        w->setEnabled(mode != FrameSplitter::Mode::IdleGap);
    for (QWidget *w : qAsConst(m_lengthRows))
        w->setEnabled(mode == FrameSplitter::Mode::LengthField);
    for (QWidget *w : qAsConst(m_holdRows))
        w->setEnabled(mode != FrameSplitter::Mode::IdleGap);
}

bool FrameSettingsDialog::readHex(const QString &text, QByteArray *bytes)
{
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    if (digits.size() % 2 != 0)
        return false;
    for (const QChar c : qAsConst(digits)) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    *bytes = QByteArray::fromHex(digits.toLatin1());
    return true;
}

bool FrameSettingsDialog::apply()
{
    FrameSplitter::Settings s;
    s.mode = FrameSplitter::Mode(m_mode->currentIndex());
    s.idleGapMs = m_gap->value();
    const auto refuse = [this](const QString &why) {
        m_problem->setText(why);
        m_problem->show();
        return false;
    };
    if (s.mode != FrameSplitter::Mode::IdleGap) {
        if (!readHex(m_header->text(), &s.header))
            return refuse(tr("帧头要写成两位一组的十六进制数，如 AA 55"));
        if (!readHex(m_footer->text(), &s.footer))
            return refuse(tr("帧尾要写成两位一组的十六进制数，如 0D 0A"));
        if (s.header.size() > FrameSplitter::kMaxMark || s.footer.size() > FrameSplitter::kMaxMark)
            return refuse(tr("帧头、帧尾最多各%1字节").arg(FrameSplitter::kMaxMark));
        if (s.mode == FrameSplitter::Mode::Delimiters && s.header.isEmpty() && s.footer.isEmpty())
            return refuse(tr("按帧头帧尾分帧，至少要填帧头或帧尾"));
    }
    s.holdLimitMs = m_hold->value();
    s.lengthOffset = m_lengthOffset->value();
    s.lengthSize = kLengthSizes[m_lengthSize->currentIndex()];
    s.lengthBigEndian = m_lengthOrder->currentIndex() == 1;
    s.lengthCounts = FrameSplitter::LengthCounts(m_lengthCounts->currentIndex());
    s.lengthAdjust = m_lengthAdjust->value();
    s.maxFrame = m_maxFrame->value();
    if (s.header.size() + s.footer.size() > s.maxFrame)
        return refuse(tr("帧头和帧尾比最长一帧还长"));
    if (s.mode == FrameSplitter::Mode::LengthField && s.lengthOffset + s.lengthSize > s.maxFrame)
        return refuse(tr("长度字段超出了最长一帧"));
    if (!FrameSplitter::isValid(s))
        return refuse(tr("这些设置不能分帧"));

    const FrameFormatter::TimeStyle time[] = {FrameFormatter::TimeStyle::Absolute,
        FrameFormatter::TimeStyle::SincePrevious, FrameFormatter::TimeStyle::None};
    m_format.time = time[m_time->currentIndex()];
    m_format.gb18030 = m_gb18030->isChecked();
    m_split = s;
    m_fileLines = m_file->currentIndex() == 1;
    m_problem->hide();
    return true;
}
