#include "ParameterEditor.h"

#include "Dialogs.h"
#include "TuneText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>

namespace {
enum Column { Name, Id, Type, Order, Min, Max, Step, Value, Columns };

const TuneParameter::Type kTypes[] = {TuneParameter::Type::Int8, TuneParameter::Type::UInt8,
    TuneParameter::Type::Int16, TuneParameter::Type::UInt16, TuneParameter::Type::Int32,
    TuneParameter::Type::UInt32, TuneParameter::Type::Float};

int typeIndex(TuneParameter::Type type)
{
    for (int i = 0; i < int(std::size(kTypes)); ++i)
        if (kTypes[i] == type)
            return i;
    return 2;
}

// Hex bytes as typed: pairs of digits, blanks anywhere between pairs.
bool hexBytes(const QString &text, QByteArray *bytes)
{
    bytes->clear();
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!TuneText::appendHex(word, bytes))
            return false;
    return true;
}

QComboBox *orderBox(QWidget *parent = nullptr)
{
    auto *box = new QComboBox(parent);
    box->addItem(ParameterEditor::tr("小端"), int(ByteOrder::Little));
    box->addItem(ParameterEditor::tr("大端"), int(ByteOrder::Big));
    return box;
}

ByteOrder orderOf(const QComboBox *box)
{
    return ByteOrder(box->currentData().toInt());
}
} // namespace

ParameterEditor::ParameterEditor(const ParameterSet &set, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("car_param_editor"));
    setWindowTitle(tr("编辑参数"));
    setWindowModality(Qt::WindowModal);

    m_header = new QLineEdit;
    m_header->setObjectName(QStringLiteral("car_param_header"));
    m_header->setPlaceholderText(tr("无"));
    m_footer = new QLineEdit;
    m_footer->setObjectName(QStringLiteral("car_param_footer"));
    m_footer->setPlaceholderText(tr("无"));
    m_idBytes = new QComboBox;
    m_idBytes->setObjectName(QStringLiteral("car_param_idbytes"));
    m_idBytes->addItem(tr("无"), 0);
    for (int n : {1, 2, 4})
        m_idBytes->addItem(tr("%1 字节").arg(n), n);
    m_idOrder = orderBox();
    m_idOrder->setObjectName(QStringLiteral("car_param_idorder"));
    m_checksum = new QComboBox;
    m_checksum->setObjectName(QStringLiteral("car_param_checksum"));
    m_checksum->addItem(Checksum::displayName(Checksum::Kind::None), int(Checksum::Kind::None));
    for (const Checksum::Algorithm *a = Checksum::begin(); a != Checksum::end(); ++a)
        m_checksum->addItem(Checksum::displayName(a->kind), int(a->kind));
    m_checksumOrder = orderBox();
    m_checksumOrder->setObjectName(QStringLiteral("car_param_checksum_order"));
    m_covers = new QComboBox;
    m_covers->setObjectName(QStringLiteral("car_param_covers"));
    m_covers->addItem(tr("帧头、编号和数值"), true);
    m_covers->addItem(tr("编号和数值"), false);

    auto *frameBox = new QGridLayout;
    frameBox->addWidget(new QLabel(tr("帧头")), 0, 0);
    frameBox->addWidget(m_header, 0, 1);
    frameBox->addWidget(new QLabel(tr("编号")), 0, 2);
    frameBox->addWidget(m_idBytes, 0, 3);
    frameBox->addWidget(m_idOrder, 0, 4);
    frameBox->addWidget(new QLabel(tr("帧尾")), 0, 5);
    frameBox->addWidget(m_footer, 0, 6);
    frameBox->addWidget(new QLabel(tr("校验")), 1, 0);
    frameBox->addWidget(m_checksum, 1, 1);
    frameBox->addWidget(m_checksumOrder, 1, 2, 1, 2);
    frameBox->addWidget(new QLabel(tr("校验范围")), 1, 4);
    frameBox->addWidget(m_covers, 1, 5, 1, 2);
    frameBox->setColumnStretch(1, 1);
    frameBox->setColumnStretch(6, 1);
    auto *frameGroup = new QGroupBox(tr("帧格式"));
    frameGroup->setToolTip(tr("每个数值发送为：帧头 编号 数值 校验 帧尾"));
    frameGroup->setLayout(frameBox);

    m_table = new QTableWidget(0, Columns);
    m_table->setObjectName(QStringLiteral("car_param_table"));
    m_table->setHorizontalHeaderLabels({tr("名称"), tr("编号"), tr("类型"), tr("字节序"),
        tr("最小值"), tr("最大值"), tr("步长"), tr("当前值")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->setDefaultSectionSize(26);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Names get room for eight Chinese characters (more by dragging the
    // column's edge); the numbers share the rest, which at the dialog's
    // size holds -2147483648.
    header->setSectionResizeMode(Name, QHeaderView::Interactive);
    header->resizeSection(Name, fontMetrics().horizontalAdvance(QString(8, QChar(0x6D4B))) + 12);
    for (int c : {Min, Max, Step, Value})
        header->setSectionResizeMode(c, QHeaderView::Stretch);

    m_add = new QPushButton(tr("添加"));
    m_add->setObjectName(QStringLiteral("car_param_add"));
    m_remove = new QPushButton(tr("删除"));
    m_remove->setObjectName(QStringLiteral("car_param_remove"));
    m_up = new QPushButton(tr("上移"));
    m_up->setObjectName(QStringLiteral("car_param_up"));
    m_down = new QPushButton(tr("下移"));
    m_down->setObjectName(QStringLiteral("car_param_down"));
    auto *importButton = new QPushButton(tr("导入"));
    importButton->setObjectName(QStringLiteral("car_param_import"));
    importButton->setToolTip(tr("从参数文件读取定义"));
    auto *exportButton = new QPushButton(tr("导出"));
    exportButton->setObjectName(QStringLiteral("car_param_export"));
    exportButton->setToolTip(tr("把定义写到参数文件，可以分享"));
    auto *rowButtons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_remove, m_up, m_down})
        rowButtons->addWidget(b);
    rowButtons->addStretch(1);
    rowButtons->addWidget(importButton);
    rowButtons->addWidget(exportButton);

    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("car_param_preview"));
    m_preview->setWordWrap(true);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("确定"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("car_param_ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("car_param_cancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frameGroup);
    layout->addWidget(m_table, 1);
    layout->addLayout(rowButtons);
    layout->addWidget(m_preview);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &ParameterEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ParameterEditor::reject);
    connect(m_add, &QPushButton::clicked, this, &ParameterEditor::addRow);
    connect(m_remove, &QPushButton::clicked, this, &ParameterEditor::removeRow);
    connect(m_up, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveRow(1); });
    connect(importButton, &QPushButton::clicked, this, &ParameterEditor::importFile);
    connect(exportButton, &QPushButton::clicked, this, &ParameterEditor::exportFile);
    connect(m_table, &QTableWidget::itemChanged, this, &ParameterEditor::check);
    connect(m_table, &QTableWidget::currentCellChanged, this, &ParameterEditor::check);
    for (QLineEdit *e : {m_header, m_footer})
        connect(e, &QLineEdit::textChanged, this, &ParameterEditor::check);
    for (QComboBox *box : {m_idBytes, m_idOrder, m_checksumOrder, m_covers})
        connect(
            box, qOverload<int>(&QComboBox::currentIndexChanged), this, &ParameterEditor::check);
    connect(m_checksum, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        // A new algorithm goes out in the order its protocols use.
        const auto kind = Checksum::Kind(m_checksum->currentData().toInt());
        if (const Checksum::Algorithm *a = Checksum::find(kind))
            m_checksumOrder->setCurrentIndex(m_checksumOrder->findData(int(a->order)));
        check();
    });

    show(set);
    resize(780, 520);
}

QString ParameterEditor::numberText(double value, bool singlePrecision)
{
    // The fewest digits that give the same float, written as a double: 0.1
    // rather than 0.100000001490116, 100 rather than 1e+02.
    if (singlePrecision) {
        for (int digits = 1; digits < 9; ++digits) {
            const double shorter = QString::number(value, 'g', digits).toDouble();
            if (float(shorter) == float(value)) {
                value = shorter;
                break;
            }
        }
    }
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void ParameterEditor::show(const ParameterSet &set)
{
    m_filling = true;
    const ParameterFrame &f = set.frame;
    m_header->setText(TuneText::hexWords(f.header));
    m_footer->setText(TuneText::hexWords(f.footer));
    m_idBytes->setCurrentIndex(m_idBytes->findData(f.idBytes));
    m_idOrder->setCurrentIndex(m_idOrder->findData(int(f.idOrder)));
    m_checksum->setCurrentIndex(m_checksum->findData(int(f.checksum.kind)));
    m_checksumOrder->setCurrentIndex(m_checksumOrder->findData(int(f.checksum.order)));
    m_covers->setCurrentIndex(f.checksumCoversHeader ? 0 : 1);
    m_table->setRowCount(0);
    for (const TuneParameter &p : set.parameters) {
        const bool single = p.type == TuneParameter::Type::Float;
        RowTexts t;
        t.name = p.name;
        t.id = QString::number(p.id);
        t.type = typeIndex(p.type);
        t.order = p.order == ByteOrder::Little ? 0 : 1;
        t.min = numberText(p.min, single);
        t.max = numberText(p.max, single);
        t.step = numberText(p.step, single);
        t.value = numberText(p.value, single);
        t.exactMin = p.min;
        t.exactMax = p.max;
        t.exactStep = p.step;
        t.exactValue = p.value;
        insertRow(m_table->rowCount(), t);
    }
    if (m_table->rowCount() > 0)
        m_table->setCurrentCell(0, Name);
    m_filling = false;
    check();
}

void ParameterEditor::insertRow(int row, const RowTexts &t)
{
    const bool filling = m_filling;
    m_filling = true;
    m_table->insertRow(row);
    const struct {
        Column column;
        const QString &text;
        const QVariant &exact;
    } cells[] = {{Name, t.name, {}}, {Id, t.id, {}}, {Min, t.min, t.exactMin},
        {Max, t.max, t.exactMax}, {Step, t.step, t.exactStep}, {Value, t.value, t.exactValue}};
    for (const auto &c : cells) {
        auto *item = new QTableWidgetItem(c.text);
        // The exact number behind a text the user has not changed: a float's
        // short text need not read back as the same double.
        item->setData(Qt::UserRole, c.exact);
        item->setData(Qt::UserRole + 1, c.text);
        m_table->setItem(row, c.column, item);
    }
    auto *type = new QComboBox;
    for (TuneParameter::Type k : kTypes)
        type->addItem(QLatin1String(TuneParameter::typeKey(k)), int(k));
    type->setCurrentIndex(t.type);
    auto *order = orderBox();
    order->setCurrentIndex(t.order);
    for (QComboBox *box : {type, order})
        connect(
            box, qOverload<int>(&QComboBox::currentIndexChanged), this, &ParameterEditor::check);
    m_table->setCellWidget(row, Type, type);
    m_table->setCellWidget(row, Order, order);
    m_filling = filling;
}

ParameterEditor::RowTexts ParameterEditor::rowTexts(int row) const
{
    RowTexts t;
    const auto text = [&](int c, QVariant *exact) {
        const QTableWidgetItem *item = m_table->item(row, c);
        if (!item)
            return QString();
        if (exact && item->text() == item->data(Qt::UserRole + 1).toString())
            *exact = item->data(Qt::UserRole);
        return item->text();
    };
    t.name = text(Name, nullptr);
    t.id = text(Id, nullptr);
    t.min = text(Min, &t.exactMin);
    t.max = text(Max, &t.exactMax);
    t.step = text(Step, &t.exactStep);
    t.value = text(Value, &t.exactValue);
    t.type = static_cast<QComboBox *>(m_table->cellWidget(row, Type))->currentIndex();
    t.order = static_cast<QComboBox *>(m_table->cellWidget(row, Order))->currentIndex();
    return t;
}

std::optional<ParameterSet> ParameterEditor::collect(QString *error) const
{
    ParameterSet set;
    ParameterFrame &f = set.frame;
    if (!hexBytes(m_header->text(), &f.header)) {
        *error = tr("帧头应是十六进制字节，如 03 FC");
        return std::nullopt;
    }
    if (!hexBytes(m_footer->text(), &f.footer)) {
        *error = tr("帧尾应是十六进制字节，如 FC 03");
        return std::nullopt;
    }
    f.idBytes = m_idBytes->currentData().toInt();
    f.idOrder = orderOf(m_idOrder);
    f.checksum.kind = Checksum::Kind(m_checksum->currentData().toInt());
    f.checksum.order = orderOf(m_checksumOrder);
    f.checksumCoversHeader = m_covers->currentData().toBool();

    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const RowTexts t = rowTexts(row);
        const auto fail = [&](const QString &why) {
            *error = tr("第 %1 行：%2").arg(row + 1).arg(why);
            return std::nullopt;
        };
        TuneParameter p;
        p.name = t.name.trimmed();
        p.type = kTypes[qBound(0, t.type, int(std::size(kTypes)) - 1)];
        p.order = t.order == 0 ? ByteOrder::Little : ByteOrder::Big;
        bool ok = false;
        const qulonglong id = t.id.trimmed().toULongLong(&ok);
        if (!ok || id > 0xFFFFFFFFull)
            return fail(tr("编号应是 0 到 4294967295 的整数"));
        p.id = quint32(id);
        const struct {
            const QString &text;
            const QVariant &exact;
            double *target;
            QString what;
        } numbers[] = {{t.min, t.exactMin, &p.min, tr("最小值")},
            {t.max, t.exactMax, &p.max, tr("最大值")}, {t.step, t.exactStep, &p.step, tr("步长")},
            {t.value, t.exactValue, &p.value, tr("当前值")}};
        bool noValue = false;
        for (const auto &n : numbers) {
            if (n.exact.isValid()) {
                *n.target = n.exact.toDouble();
                continue;
            }
            const QString text = n.text.trimmed();
            // As in the file: the step defaults to 1, the value to the
            // nearest to 0.
            if (text.isEmpty() && n.target == &p.step) {
                p.step = 1;
                continue;
            }
            if (text.isEmpty() && n.target == &p.value) {
                noValue = true;
                continue;
            }
            if (text.isEmpty())
                return fail(tr("请填写%1").arg(n.what));
            const double v = c.toDouble(text, &ok);
            if (!ok || !std::isfinite(v))
                return fail(tr("%1应是一个数：%2").arg(n.what, text));
            *n.target = v;
        }
        if (noValue)
            p.value = p.normalized(0);
        // A float typed with more digits than it has goes in as it is sent.
        else if (p.type == TuneParameter::Type::Float && p.value >= p.min && p.value <= p.max)
            p.value = p.normalized(p.value);
        const QString why = p.problem();
        if (!why.isEmpty())
            return fail(why);
        set.parameters << p;
    }
    *error = set.problem();
    if (!error->isEmpty())
        return std::nullopt;
    return set;
}

void ParameterEditor::check()
{
    if (m_filling)
        return;
    const int rows = m_table->rowCount();
    const int row = m_table->currentRow();
    m_add->setEnabled(rows < ParameterSet::kMaxParameters);
    m_remove->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < rows - 1);
    m_checksumOrder->setEnabled(
        Checksum::size(Checksum::Kind(m_checksum->currentData().toInt())) > 1);
    QString error;
    const std::optional<ParameterSet> set = collect(&error);
    if (!set) {
        showProblem(error);
        return;
    }
    m_preview->setStyleSheet(QString());
    if (set->parameters.isEmpty()) {
        m_preview->setText(tr("还没有参数：点「添加」"));
        return;
    }
    const TuneParameter &p = set->parameters.at(qBound(0, row, rows - 1));
    m_preview->setText(tr("发送 %1 = %2：%3")
                           .arg(p.name, numberText(p.value, p.type == TuneParameter::Type::Float),
                               TuneText::hexWords(set->frame.encode(p))));
}

void ParameterEditor::showProblem(const QString &text)
{
    m_preview->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    m_preview->setText(text);
}

void ParameterEditor::addRow()
{
    if (m_table->rowCount() >= ParameterSet::kMaxParameters)
        return;
    // The next id after the largest, as boards number their parameters.
    quint32 id = 0;
    for (int row = 0; row < m_table->rowCount(); ++row)
        id = std::max(id, rowTexts(row).id.toUInt() + 1);
    RowTexts t;
    t.name = tr("参数%1").arg(m_table->rowCount() + 1);
    t.id = QString::number(std::max<quint32>(id, 1));
    t.type = typeIndex(TuneParameter::Type::Int16);
    t.min = QStringLiteral("-1000");
    t.max = QStringLiteral("1000");
    t.step = QStringLiteral("1");
    t.value = QStringLiteral("0");
    const int row = m_table->rowCount();
    insertRow(row, t);
    m_table->setCurrentCell(row, Name);
    check();
}

void ParameterEditor::removeRow()
{
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    m_table->removeRow(row);
    check();
}

void ParameterEditor::moveRow(int by)
{
    const int row = m_table->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_table->rowCount())
        return;
    const RowTexts t = rowTexts(row);
    m_filling = true;
    m_table->removeRow(row);
    insertRow(to, t);
    m_filling = false;
    m_table->setCurrentCell(to, m_table->currentColumn() < 0 ? 0 : m_table->currentColumn());
    check();
}

void ParameterEditor::importFile()
{
    const QString path = Dialogs::openFileName(this, tr("导入参数"), m_lastDir,
        tr("参数文件(*.txt)") + QStringLiteral(";;") + Dialogs::allFilesFilter());
    if (path.isEmpty())
        return;
    m_lastDir = QFileInfo(path).absolutePath();
    QString error;
    const std::optional<ParameterSet> set = ParameterSet::readFile(path, &error);
    if (!set) {
        Dialogs::critical(this, tr("错误"),
            tr("参数文件%1有误，没有导入：%2").arg(Dialogs::shownPath(path), error));
        return;
    }
    show(*set);
}

void ParameterEditor::exportFile()
{
    QString error;
    const std::optional<ParameterSet> set = collect(&error);
    if (!set) {
        showProblem(error);
        return;
    }
    QString path = Dialogs::saveFileName(this, tr("导出参数"), m_lastDir, tr("参数文件(*.txt)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    m_lastDir = QFileInfo(path).absolutePath();
    if (!set->writeFile(path, &error))
        Dialogs::critical(this, tr("错误"), tr("参数未能导出：%1").arg(error));
}

void ParameterEditor::accept()
{
    QString error;
    const std::optional<ParameterSet> set = collect(&error);
    if (!set) {
        showProblem(error);
        return;
    }
    if (m_apply && !m_apply(*set, &error)) {
        showProblem(error);
        return;
    }
    QDialog::accept();
}
