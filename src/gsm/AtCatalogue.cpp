#include "AtCatalogue.h"

#include <QCoreApplication>

// The samples are answers of a SIMCom SIM900A on the China Mobile network;
// the explanations follow the module's AT command manual.

namespace {

// QT_TRANSLATE_NOOP written out, so that lupdate finds the texts. The
// samples are the modem's own words and stay as they are.

const CommandInfo kCnum {
    QT_TRANSLATE_NOOP("MainWindow", "AT+CNUM 本机号码"),
    "+CNUM: \"\",\"150xxxxxxxx\",129,7,4\r\n\r\nOK",
    QT_TRANSLATE_NOOP("MainWindow",
        "+CNUM: [<alpha1>],<number1>,<type1>[,<speed>,<service>] "
        "[<CR><LF>+CNUM:[<alpha2>],<number2>,<type2>[,<speed>,<service>] [...]]\r\n"
        "OK\r\n"
        "出错时返回：\r\n"
        "+CME ERROR: <err>\r\n"
        "\r\n"
        "参数说明\r\n"
        "<alphax>   与<numberx>对应的可选字母数字串，所用字符集由 AT+CSCS 选择\r\n"
        "<numberx>  字符串型的电话号码，格式由<typex>指定\r\n"
        "<typex>    整数型的号码地址类型八位组（129：普通号码，145：以“+”开头的国际号码）\r\n"
        "<speed>    数据业务的速率，取值与 AT+CBST 命令相同\r\n"
        "<service>  与该号码相关的业务：\r\n"
        "           0  异步调制解调器\r\n"
        "           1  同步调制解调器\r\n"
        "           2  PAD 接入（异步）\r\n"
        "           3  分组接入（同步）\r\n"
        "           4  语音\r\n"
        "           5  传真"),
};

const CommandInfo kCops {
    QT_TRANSLATE_NOOP("MainWindow", "AT+COPS?  查询运营商"),
    "+COPS: 0,0,\"CHINA MOBILE\"\r\nOK",
    QT_TRANSLATE_NOOP("MainWindow",
        "TA 返回当前的模式和当前选择的运营商。如果没有运营商，<format> 和<oper>会被省略掉。 \r\n"
        "响应\r\n"
        "+COPS: <mode>[,<format>, <oper>] \r\n"
        "OK\r\n"
        "出错时返回：\r\n"
        "+CME ERROR: <err>\r\n"
        "\r\n"
        "参数说明\r\n"
        "<mode>    0  自动选择运营商\r\n"
        "          1  手动选择运营商\r\n"
        "          4  手动选择失败时转为自动选择\r\n"
        "<format>  0  长字母数字格式的<oper>\r\n"
        "          1  短字母数字格式的<oper>\r\n"
        "          2  数字格式的<oper>（国家码加网络码，如 46000）\r\n"
        "<oper>    字符串型的运营商名称，格式由<format>决定"),
};

const CommandInfo kCpin {
    QT_TRANSLATE_NOOP("MainWindow", "AT+CPIN? 查询SIM卡的PIN码"),
    "+CPIN: READY\r\nOK",
    QT_TRANSLATE_NOOP("MainWindow",
        "用户终端返回一个字符串，用以指示是否需要密码。 \r\n"
        "响应\r\n"
        "+CPIN: <code> \r\n"
        "OK\r\n"
        "出错时返回：\r\n"
        "+CME ERROR: <err>\r\n"
        "\r\n"
        "参数说明\r\n"
        "<code>  READY       不需要输入任何密码\r\n"
        "        SIM PIN     等待输入 SIM 卡的 PIN 码\r\n"
        "        SIM PUK     等待输入 SIM 卡的 PUK 码\r\n"
        "        PH_SIM PIN  等待输入手机与 SIM 卡之间的锁定密码\r\n"
        "        PH_SIM PUK  等待输入手机与 SIM 卡之间的解锁密码\r\n"
        "        SIM PIN2    等待输入 SIM 卡的 PIN2 码\r\n"
        "        SIM PUK2    等待输入 SIM 卡的 PUK2 码"),
};

const CommandInfo kCsq {
    QT_TRANSLATE_NOOP("MainWindow", "AT+CSQ  信号质量查询"),
    "+CSQ: 16,0\r\nOK",
    QT_TRANSLATE_NOOP("MainWindow",
        "+CSQ: <rssi>,<ber> \r\n"
        "OK\r\n"
        "出错时返回：\r\n"
        "+CME ERROR: <err>\r\n"
        "\r\n"
        "参数说明\r\n"
        "<rssi>  接收信号强度\r\n"
        "        0       -115 dBm 或更低\r\n"
        "        1       -111 dBm\r\n"
        "        2...30  -110 ... -54 dBm\r\n"
        "        31      -52 dBm 或更高\r\n"
        "        99      未知或无法测量\r\n"
        "<ber>   信道误码率（百分比）\r\n"
        "        0...7   RXQUAL 值，见 GSM 05.08 第 7.2.4 节\r\n"
        "        99      未知或无法测量"),
};

const CommandInfo kCgmi {
    QT_TRANSLATE_NOOP("MainWindow", "AT+CGMI    查询制造商名称"),
    "SIMCOM_Ltd\r\nOK",
    QT_TRANSLATE_NOOP("MainWindow",
        "TA 返回生产厂商名称 \r\n"
        "响应\r\n"
        "<manufacturer>\r\n"
        "OK\r\n"
        "\r\n"
        "参数说明\r\n"
        "<manufacturer>  制造商名称的字符串"),
};

const CommandInfo kCgmm {
    QT_TRANSLATE_NOOP("MainWindow", "AT+CGMM  查询模块型号"),
    "SIMCOM_SIM900A\r\nOK",
    QT_TRANSLATE_NOOP("MainWindow",
        "TA 返回模块型号 \r\n"
        "响应\r\n"
        "<model>\r\n"
        "OK\r\n"
        "\r\n"
        "参数说明\r\n"
        "<model>  模块型号标识的字符串"),
};

const CommandInfo kCgsn {
    QT_TRANSLATE_NOOP("MainWindow", "AT+CGSN 查询产品序列号"),
    "862118028960xxx\r\nOK",
    QT_TRANSLATE_NOOP("MainWindow",
        "参考命令  AT+GSN \r\n"
        "与 AT+GSN 相同：TA 返回产品序列号，即模块的国际移动设备识别码（IMEI）。\r\n"
        "响应\r\n"
        "<sn>\r\n"
        "OK\r\n"
        "\r\n"
        "参数说明\r\n"
        "<sn>  模块的 IMEI 号"),
};

const CommandInfo kAte1 {
    QT_TRANSLATE_NOOP("MainWindow", "ATE1 开启回显"),
    "",
    QT_TRANSLATE_NOOP("MainWindow",
        "此命令设置 TA 在命令模式下，回显从 TE 接收到的字符。 \r\n"
        "响应\r\n"
        "OK\r\n"
        "\r\n"
        "参数说明\r\n"
        "1  回显从 TE 接收到的字符"),
};

const CommandInfo kAte0 {
    QT_TRANSLATE_NOOP("MainWindow", "ATE0 关闭回显"),
    "",
    QT_TRANSLATE_NOOP("MainWindow",
        "此命令设置 TA 在命令模式下，不回显从 TE 接收到的字符。 \r\n"
        "响应\r\n"
        "OK\r\n"
        "\r\n"
        "参数说明\r\n"
        "0  不回显从 TE 接收到的字符"),
};

const CommandInfo kClip {
    QT_TRANSLATE_NOOP("MainWindow", "AT+CLIP  设置指示来电号码"),
    "OK",
    QT_TRANSLATE_NOOP("MainWindow",
        "用户终端使能或者屏蔽 TE 上 CLIP 的显示，但对附加业务 CLIP 在网络中的执行没有影响。 \r\n"
        "设置命令\r\n"
        "AT+CLIP=[<n>]\r\n"
        "响应\r\n"
        "OK\r\n"
        "出错时返回：\r\n"
        "+CME ERROR: <err>\r\n"
        "\r\n"
        "参数说明\r\n"
        "<n>  0  禁止来电号码显示\r\n"
        "     1  使能来电号码显示\r\n"
        "\r\n"
        "使能后，来电时在 RING 之后上报：\r\n"
        "+CLIP: <number>,<type>[,<subaddr>,<satype>,<alphaId>,<CLI validity>]"),
};

const CommandInfo kColp {
    QT_TRANSLATE_NOOP("MainWindow", "AT+COLP    设置被叫号码显示"),
    "OK",
    QT_TRANSLATE_NOOP("MainWindow",
        "当主叫方在发起呼叫时，使用该命令可启用或禁在被叫侧显示 CLI。它对于网络侧的补充业务 COLR "
        "没有效果。 在任何的+CR 或者 V.25ter 响应之前，中间结果码直接从 TA 返回给 TE。\r\n"
        "设置命令\r\n"
        "AT+COLP=[<n>]\r\n"
        "响应\r\n"
        "OK\r\n"
        "出错时返回：\r\n"
        "+CME ERROR: <err>\r\n"
        "\r\n"
        "参数说明\r\n"
        "<n>  0  禁止被叫号码显示\r\n"
        "     1  使能被叫号码显示\r\n"
        "<m>  网络中 COLP 业务的状态\r\n"
        "     0  COLP 未开通\r\n"
        "     1  COLP 已开通\r\n"
        "     2  未知（例如没有网络）"),
};

// Dial and redial share the list of result codes.
const char kCallResults[] = QT_TRANSLATE_NOOP("MainWindow",
    "在命令执行过程中，收到 ATH 或任何字符都会中断命令，但在某些连接状态下除外。\r\n"
    "\r\n"
    "响应\r\n"
    "出错时返回：\r\n"
    "+CME ERROR: <err> \r\n"
    "没有拨号音时：\r\n"
    "NO DIALTONE\r\n"
    "被叫忙，且已设置 ATX2、ATX3 或 ATX4 时：\r\n"
    "BUSY\r\n"
    "无法建立连接或连接中断时：\r\n"
    "NO CARRIER\r\n"
    "远端无应答时：\r\n"
    "NO ANSWER\r\n"
    "数据呼叫连接成功时：\r\n"
    "CONNECT<text>\r\n"
    "模块进入数据模式；呼叫结束后回到命令模式并返回 OK\r\n"
    "语音呼叫连接成功时：\r\n"
    "OK");

const CommandInfo kAtdl {
    QT_TRANSLATE_NOOP("MainWindow", "ATDL  重拨上次呼叫号码"),
    "+COLP: \"10086\",129,\"\",0,\"y@R@[@g\"\r\n\r\nOK",
    QT_TRANSLATE_NOOP("MainWindow",
        "此命令用于重拨 ATD 上次呼叫号码。 \r\n"
        "执行命令\r\n"
        "ATDL\r\n"),
    kCallResults,
};

const CommandInfo kAta {
    QT_TRANSLATE_NOOP("MainWindow", "ATA    呼叫应答"),
    "OK",
    QT_TRANSLATE_NOOP("MainWindow",
        "若语音呼叫连接建立成功，响应为 :\r\n"
        "OK\r\n"
        "\r\n"
        "若没有来电，或呼叫无法接通，响应为 :\r\n"
        "NO CARRIER"),
};

const CommandInfo kAth {
    QT_TRANSLATE_NOOP("MainWindow", "ATH    挂机控制"),
    "OK",
    QT_TRANSLATE_NOOP("MainWindow",
        "通过本地 TE 挂断当前呼叫连接。 \r\n"
        "执行命令\r\n"
        "ATH[<n>]\r\n"
        "响应\r\n"
        "OK（在电路 109（DCD）变为无效之后返回）\r\n"
        "\r\n"
        "参数说明\r\n"
        "<n>  0  挂断当前通道上的所有呼叫（默认）\r\n"
        "     1  挂断所有通道上的所有呼叫\r\n"
        "     2  只挂断 CS 数据呼叫\r\n"
        "     3  只挂断 GPRS 呼叫\r\n"
        "     4  挂断除等待呼叫外的所有 CS 呼叫\r\n"
        "     5  只挂断等待呼叫（即拒接来电）"),
};

const CommandInfo kCpms {
    QT_TRANSLATE_NOOP("MainWindow", "AT+CPMS  优选消息存储器"),
    "+CPMS:<mem1>,<used1>,<total1>,<mem2>,<used2>,<total2>,<mem3>,<used3>,<total3>\nOK ",
    QT_TRANSLATE_NOOP("MainWindow",
        "参数说明 \r\n"
        "<mem1>  读取和删除短消息所用的存储器\r\n"
        "        \"SM\"  SIM 卡\r\n"
        "<mem2>  写入和发送短消息所用的存储器\r\n"
        "        \"SM\"  SIM 卡\r\n"
        "<mem3>  接收短消息所用的存储器（没有发往 PC 的路由时存入此处）\r\n"
        "        \"SM\"  SIM 卡\r\n"
        "<usedx>   存储器中现有的短消息条数\r\n"
        "<totalx>  存储器可存放的短消息总数"),
};

const CommandInfo kDial {
    QT_TRANSLATE_NOOP("MainWindow", "ATD    移动台呼叫某一号码"),
    "+COLP: \"10086\",129,\"\",0,\"y@R@[@g\"\r\n\r\nOK",
    QT_TRANSLATE_NOOP("MainWindow",
        "执行命令用于建立语音、数据或传真的主叫，还可以用于控制补充业务。\r\n"
        "执行命令\r\n"
        "ATD<n>[<mgsm>][;]\r\n"
        "<n>  被叫号码；以分号结尾时为语音呼叫\r\n"),
    kCallResults,
};

const CommandInfo kReadSms {
    QT_TRANSLATE_NOOP("MainWindow", "AT+CMGR  读取短消息"),
    "+CMGR: \"REC UNREAD\", \"+86139xxxxxxxx\", ,,\"02/01/30,20:40:31+00\" This is a test \n\r "
    "\n\rOK\n\r",
    QT_TRANSLATE_NOOP("MainWindow",
        "命令说明\r\n"
        "AT+CMGR=<index>[,<mode>]\r\n"
        "<index>  整数型，取值在所用存储器支持的位置编号范围内\r\n"
        "<mode>   0  正常模式（默认）\r\n"
        "         1  不改变短消息的状态\r\n"
        "\r\n"
        "返回存储器<mem1>中位置<index>的短消息；若其状态为“已接收未读”（REC UNREAD），"
        "读取后变为“已接收已读”（REC READ）。\n\r"
        "\n\r"
        "文本模式（+CMGF=1）下的响应：\n\r"
        "SMS-DELIVER：\n\r"
        "+CMGR: <stat>,<oa>[,<alpha>],<scts>[,<tooa>,<fo>,<pid>,<dcs>,<sca>,<tosca>,<length>]"
        "<CR><LF><data>\n\r"
        "SMS-SUBMIT：\n\r"
        "+CMGR: <stat>,<da>[,<alpha>][,<toda>,<fo>,<pid>,<dcs>,[<vp>],<sca>,<tosca>,<length>]"
        "<CR><LF><data>\n\r"
        "短消息状态报告：\n\r"
        "+CMGR: <stat>,<fo>,<mr>,[<ra>],[<tora>],<scts>,<dt>,<st>\n\r"
        "SMS-COMMAND：\n\r"
        "+CMGR: <stat>,<fo>,<ct>[,<pid>,[<mn>],[<da>],[<toda>],<length><CR><LF><cdata>]\n\r"
        "小区广播存储：\n\r"
        "+CMGR: <stat>,<sn>,<mid>,<dcs>,<page>,<pages><CR><LF><data>\r\n"
        "\r\n"
        "PDU 模式（+CMGF=0）下的响应：\r\n"
        "+CMGR: <stat>,[<alpha>],<length><CR><LF><pdu>\r\n"
        "\r\n"
        "OK"),
};

const CommandInfo kSendSms {
    "",
    "",
    QT_TRANSLATE_NOOP("MainWindow",
        "AT+CSCS  选择TE字符集。\r\n"
        "AT+CSCS=\"GSM\"   GSM 7 位缺省字母表（3GPP TS 23.038）\r\n"
        "AT+CSCS=\"UCS2\"  16 位通用多八位编码字符集，每个字符写成 4 位十六进制数\r\n"
        "\r\n"
        "AT+CMGF  选择短消息格式\r\n"
        "AT+CMGF=1  文本模式\r\n"
        "AT+CMGF=0  PDU 模式\r\n"
        "\r\n"
        "AT+CSMP  设置文本模式参数\r\n"
        "AT+CSMP=17,167,0,0  数据编码方案 0：GSM 7 位缺省字母表\r\n"
        "AT+CSMP=17,167,0,8  数据编码方案 8：UCS2，短信内容须写成十六进制\r\n"
        "模块会保存这些参数，所以每条短信发送前都要重新设置。\r\n"
        "\r\n"
        "AT+CMGS  发送短消息\r\n"
        "文本模式（+CMGF=1）：\r\n"
        "AT+CMGS=<da>[,<toda>]<CR>\r\n"
        "<da>  目的地址（对方号码）。模块返回提示符“> ”后输入短信内容，"
        "以 <ctrl-Z> 结束并发送，以 <ESC> 放弃发送\r\n"
        "PDU 模式（+CMGF=0）：\r\n"
        "AT+CMGS=<length><CR>\r\n"
        "<length>  TPDU 的长度（八位组数）。模块返回提示符“> ”后输入 PDU，"
        "以 <ctrl-Z> 结束并发送，以 <ESC> 放弃发送\r\n"
        "\r\n"
        "发送成功时响应：\r\n"
        "+CMGS: <mr>\r\n"
        "OK\r\n"
        "出错时返回：\r\n"
        "+CMS ERROR: <err>"),
};

} // namespace

QString CommandInfo::text(const char *source)
{
    if (!source || !*source)
        return QString();
    return QCoreApplication::translate("MainWindow", source);
}

const QVector<AtEntry> &atCatalogue()
{
    static const QVector<AtEntry> entries {
        {"gsm_CNUMButton", "AT+CNUM\r", kCnum},
        {"gsm_COPSButton", "AT+COPS?\r", kCops},
        {"gsm_CPINButton", "AT+CPIN?\r", kCpin},
        {"gsm_CSQButton", "AT+CSQ\r", kCsq},
        {"gsm_CGMIButton", "AT+CGMI\r", kCgmi},
        {"gsm_CGMMButton", "AT+CGMM\r", kCgmm},
        {"gsm_CGSNButton", "AT+CGSN\r", kCgsn},
        {"gsm_ATE1Button", "ATE1\r", kAte1},
        {"gsm_ATE0Button", "ATE0\r", kAte0},
        {"gsm_CLIP1Button", "AT+CLIP=1\r", kClip},
        {"gsm_CLIP0Button", "AT+CLIP=0\r", kClip},
        {"gsm_COLP1Button", "AT+COLP=1\r", kColp},
        {"gsm_COLP0Button", "AT+COLP=0\r", kColp},
        {"gsm_ATDLButton", "ATDL\r", kAtdl},
        {"gsm_answerButton", "ATA\r", kAta},
        {"gsm_hangoffButton", "ATH\r", kAth},
        {"gsm_querysmsButton", "AT+CPMS?\r", kCpms},
    };
    return entries;
}

const AtEntry *atEntry(const QString &button)
{
    for (const AtEntry &e : atCatalogue()) {
        if (button == QLatin1String(e.button))
            return &e;
    }
    return nullptr;
}

const CommandInfo &dialInfo()
{
    return kDial;
}

const CommandInfo &readSmsInfo()
{
    return kReadSms;
}

const CommandInfo &sendSmsInfo()
{
    return kSendSms;
}
