#include "ModemMonitor.h"

#include "AtFields.h"

namespace {

// "+CMT: <header>" and its text as +CMGR shows a received message, so that
// one reader decodes both.
QList<QByteArray> asStored(const Urc &urc)
{
    const QByteArray header = urc.line.mid(urc.line.indexOf(':') + 1).trimmed();
    return {"+CMGR: \"REC UNREAD\"," + header, urc.body};
}

// A number as the modem gives it after AT+CSCS="UCS2": four hex digits a
// character. Left as it is when it is not that.
QString fromUcs2(const QString &hex)
{
    if (hex.isEmpty() || hex.size() % 4)
        return hex;
    QString out;
    for (int i = 0; i < hex.size(); i += 4) {
        bool ok = false;
        const ushort unit = hex.midRef(i, 4).toUShort(&ok, 16);
        if (!ok)
            return hex;
        out.append(QChar(unit));
    }
    return out;
}

} // namespace

void ModemMonitor::sent(const QByteArray &bytes)
{
    // A typed line ends in CR LF; the modem takes the CR as its end.
    QByteArray command = bytes;
    if (command.endsWith("\r\n"))
        command.chop(1);
    m_recogniser.sent(command);
    if (m_recogniser.command() == "+CSCS" && command.contains('=')) {
        const AtFields f = At::fields(command.mid(command.indexOf('=') + 1).trimmed());
        const QByteArray set = f.value(0).text.toUpper();
        if (set == "UCS2")
            m_charset = SmsReply::Charset::Ucs2;
        else if (set == "GSM")
            m_charset = SmsReply::Charset::Gsm;
        else if (set == "IRA")
            m_charset = SmsReply::Charset::Ira;
    }
}

QVector<ModemMonitor::Event> ModemMonitor::feed(const QByteArray &bytes)
{
    QVector<ModemLine> lines;
    m_recogniser.feed(bytes, lines);
    QVector<Event> out;
    for (const ModemLine &l : qAsConst(lines)) {
        if (l.kind == ModemLine::Kind::Urc)
            onUnsolicited(l.urc, out);
        else if (l.kind == ModemLine::Kind::Final)
            onFinal(l, out);
    }
    return out;
}

void ModemMonitor::onUnsolicited(const Urc &urc, QVector<Event> &out)
{
    Event e;
    e.urc = urc;
    if (urc.type == Urc::Type::CallerId && m_charset == SmsReply::Charset::Ucs2)
        e.urc.number = fromUcs2(urc.number);
    out.append(e);
    switch (urc.type) {
    case Urc::Type::Ring:
    case Urc::Type::CallerId:
        e.kind = Event::Kind::Ringing;
        out.append(e);
        break;
    case Urc::Type::CallEnded:
        e.kind = Event::Kind::CallEnded;
        out.append(e);
        break;
    case Urc::Type::NewMessage:
        e.kind = Event::Kind::NewMessage;
        out.append(e);
        break;
    case Urc::Type::Registration:
        e.kind = Event::Kind::Registration;
        e.status = urc.status;
        out.append(e);
        break;
    case Urc::Type::Message: {
        std::optional<SmsPdu::Message> m;
        if (urc.length >= 0) {
            m = SmsPdu::decode(urc.body.trimmed(), urc.body.trimmed().size() / 2 != urc.length);
        } else {
            const QVector<SmsReply::Stored> s = SmsReply::parse(asStored(urc), m_charset);
            if (!s.isEmpty())
                m = s.first().message;
        }
        if (m) {
            e.kind = Event::Kind::Received;
            e.shown = true;
            e.entry = m_inbox.add(*m);
            out.append(e);
        }
        break;
    }
    default:
        break;
    }
}

void ModemMonitor::onFinal(const ModemLine &line, QVector<Event> &out)
{
    if (line.command == "+CMGR" || line.command == "+CMGL") {
        for (const SmsReply::Stored &s : SmsReply::parse(line.reply, m_charset)) {
            Event e;
            e.kind = Event::Kind::Received;
            e.entry = m_inbox.add(s.message, s.index);
            out.append(e);
        }
        return;
    }
    for (const QByteArray &r : line.reply) {
        const QByteArray prefix = At::prefix(r);
        const AtFields f = At::fields(r);
        Event e;
        if (line.command == "+CSQ" && prefix == "+CSQ" && f.size() == 2
            && At::toInt(f.at(0), &e.rssi) && At::toInt(f.at(1), &e.ber)) {
            e.kind = Event::Kind::Signal;
            out.append(e);
        } else if (line.command == "+CREG" && prefix == "+CREG" && f.size() >= 2
            && At::toInt(f.at(1), &e.status)) {
            e.kind = Event::Kind::Registration;
            out.append(e);
        }
    }
}

QString ModemMonitor::registrationText(int status)
{
    switch (status) {
    case 0:
        return tr("未注册，没有在找网络");
    case 1:
        return tr("已注册本地网络");
    case 2:
        return tr("正在找网络");
    case 3:
        return tr("注册被拒绝");
    case 5:
        return tr("已注册，漫游");
    default:
        return tr("状态不明（%1）").arg(status);
    }
}

QString ModemMonitor::describe(const Urc &urc)
{
    const QString link = urc.link >= 0 ? tr("连接 %1 ").arg(urc.link) : QString();
    switch (urc.type) {
    case Urc::Type::Ring:
        return tr("来电");
    case Urc::Type::CallerId:
        return tr("来电号码 %1").arg(urc.number);
    case Urc::Type::NewMessage:
        return tr("新短信，存在 %1 第 %2 条").arg(QString::fromLatin1(urc.storage)).arg(urc.index);
    case Urc::Type::Message:
        return tr("收到短信");
    case Urc::Type::NetworkTime:
        if (urc.time.isValid())
            return tr("网络时间 %1").arg(urc.time.toString(Qt::ISODate));
        return tr("网络时区 UTC%1")
            .arg(QStringLiteral("%1%2:%3")
                     .arg(urc.zoneQuarters < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                     .arg(qAbs(urc.zoneQuarters) / 4, 2, 10, QLatin1Char('0'))
                     .arg(qAbs(urc.zoneQuarters) % 4 * 15, 2, 10, QLatin1Char('0')));
    case Urc::Type::CallEnded:
        return tr("通话结束");
    case Urc::Type::LinkOpened:
        return link + tr("连接已建立");
    case Urc::Type::LinkFailed:
        return link + tr("连接失败");
    case Urc::Type::LinkClosed:
        return link + tr("连接已断开");
    case Urc::Type::PdpDeactivated:
        return tr("移动场景已断开");
    case Urc::Type::SimState:
        return tr("SIM 卡 %1").arg(QString::fromLatin1(urc.text));
    case Urc::Type::CallReady:
        return tr("可以打电话了");
    case Urc::Type::SmsReady:
        return tr("可以收发短信了");
    case Urc::Type::ModemStarted:
        return tr("模块已启动");
    case Urc::Type::PowerDown:
        return tr("模块关机");
    case Urc::Type::Registration:
        return tr("网络：%1").arg(registrationText(urc.status));
    case Urc::Type::PacketRegistration:
        return tr("GPRS：%1").arg(registrationText(urc.status));
    }
    return QString();
}
