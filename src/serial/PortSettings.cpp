#include "PortSettings.h"

#include <QSerialPort>

bool PortSettings::applyTo(QSerialPort &port) const
{
    QSerialPort::Parity p = QSerialPort::NoParity;
    if (parity == 1)
        p = QSerialPort::OddParity;
    else if (parity == 2)
        p = QSerialPort::EvenParity;
    bool ok = port.setBaudRate(baudRate);
    ok = port.setDataBits(static_cast<QSerialPort::DataBits>(dataBits)) && ok;
    ok = port.setParity(p) && ok;
    ok = port.setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    ok = port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    return ok;
}
