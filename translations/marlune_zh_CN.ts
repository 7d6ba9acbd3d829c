<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>CIPLineEdit</name>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1不是有效项，请指定 1-%2之间的值.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CarScope</name>
    <message>
        <source>内存不足</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CarTab</name>
    <message>
        <source>单帧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停，再送出一帧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口配置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开不提示出错</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出错重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>摄像头</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图像配置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宽</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>先高后低</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>先低后高</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1黑0白</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0黑1白</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均值：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中间值：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>阈值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RGB565小端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RGB565大端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>线性CCD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>线性CCD1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大灰度值：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小灰度值：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均灰度值：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大差分值：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>线性CCD2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CCD数目：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>线宽度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二值化依据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>灰度值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>差分波形值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轨迹记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>虚拟示波器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波形数目</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y放大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y缩小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y归0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X放大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X缩小</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动追踪</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>二值化图像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>灰度图像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>彩色图像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大灰度值：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小灰度值：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均灰度值：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大差分值：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存到的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存轨迹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y自适应</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出显示范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出全部数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV文件未能保存：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧数：%1  丢弃字节：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>继续</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV文件(*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>序号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG图片(*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图片未能保存：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还没有轨迹可以保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择保存图像的文件夹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不是文件夹：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存%1张</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图像未能保存到%1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有打开的连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数调节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在旁边的窗口里调节开发板的参数，示波器照常显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放中：数值不发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接：数值不发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待对方：数值不发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送到：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Checksum</name>
    <message>
        <source>无</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChecksumBoxes</name>
    <message>
        <source>小端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大端</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrameLog</name>
    <message>
        <source> …（共%1字节）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrameSettingsDialog</name>
    <message>
        <source>分帧设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按空闲时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按帧头帧尾</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按长度字段</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分帧方式：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 毫秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>线路安静这么久，就算一帧结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>空闲时间：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>如 AA 55，可不填</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧头：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>如 0D 0A，可不填</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧尾：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长度字段在帧里的位置，帧的第一个字节为0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长度位置：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长度大小：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>低字节在前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高字节在前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字节顺序：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据部分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>整帧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长度之后全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据部分：长度字段之后、帧尾之前的字节；长度之后全部：含帧尾</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长度计数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>加到长度值上的数（可为负），例如长度没把校验和算在内时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长度修正：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最长一帧：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一直等</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不完整的帧最多等这么久，然后照原样显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>残帧等待：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时刻</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>距上一行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间戳：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按GB18030显示汉字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分帧文本(UTF-8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“接收数据到文件”写入的内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收文件：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧头要写成两位一组的十六进制数，如 AA 55</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧尾要写成两位一组的十六进制数，如 0D 0A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧头、帧尾最多各%1字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按帧头帧尾分帧，至少要填帧头或帧尾</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧头和帧尾比最长一帧还长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长度字段超出了最长一帧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这些设置不能分帧</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GpsParser</name>
    <message>
        <source>KZFLE: 文件 %1 未接收完整（%2/%3 字节）：%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KZSET: 图片尺寸 %1×%2 超出上限 %3×%3，仍为 %4×%5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KZFLE: 文件大小“%1”不被接受（上限 %2 字节），文件 %3 未接收</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KZFLE: 文件名“%1”不被接受（只接受相对文件名，不含盘符、开头的分隔符和“..”），跳过 %2 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>米</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未定位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2D定位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D定位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yyyy年MM月dd日</source>
        <extracomment>QDate format of the date labels</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hh时mm分ss.zzz秒</source>
        <extracomment>QTime format of the time labels</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GpsTab</name>
    <message>
        <source>通信配置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口通信</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TCP服务器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>监听</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大连接数:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目前仅支持连接1个客户端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十六进制显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空接收区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定位模式：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>经度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单位为度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPS模式输出的原始数据，即ddmm.mmmmm （度分）格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>纬度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>海拔高度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定位卫星数目：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可见卫星数目：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地面速度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTC时间日期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>北京时间:(UTC+8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>北京时间即为东八区时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[前 %1 字节未显示]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 秒内没有收到数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map page is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KZFLE: 无法写入文件 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KZFLE: 已接收文件 %1（%2 字节）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>监听成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>监听失败,原因:%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止监听成功</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止监听</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上线通知:[%1:%2]  %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下线通知:[%1:%2]  %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>客户端已下线</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TCP客户端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开发板（或它的无线模块）的地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把录制文件当作数据来源回放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放速度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把收到的每个字节连同到达时间写入录制文件（pcapng）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除轨迹</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出GPX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把轨迹存为GPX 1.1文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>天空图</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>卫星的方位和仰角</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每颗卫星的载噪比（C/N0）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放位置已改变</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制已停止：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最快</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轨迹: %1 点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等数据报</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据来自</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止回放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP端口已关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放已停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接断开:[%1]  %2  %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已连接:[%1]  %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据来自:[%1]  %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送方已改变</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开UDP端口%1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP端口%1已打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在连接 %1:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制到文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制文件(*.pcapng)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制文件%1未能创建：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开后开始录制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已录制 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制已停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止录制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择录制文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放到文件损坏处为止：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>继续</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已回放到文件损坏处</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件有损坏，只回放完好的部分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在回放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPX文件(*.gpx)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPX文件%1未能保存：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>轨迹已导出到 %1（%2 个点）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GsmTab</name>
    <message>
        <source>串口配置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>常用功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机号码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIM营运商</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 返回当前的模式和当前选择的运营商。如果没有运营商</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIM状态</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIM信号强度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块制造商</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块型号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块IMEI号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开启回显</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭回显</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收数据到文件:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>显示时间戳</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电话功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手机号码:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>免费电话：112</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存储为本机号码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>短信内容:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打电话</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置来电显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发短信</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>挂断电话</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭来电显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查询短信容量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重拨</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设置拨号显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读短信</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接听电话</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭拨号显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>位置:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调节音量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无效</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>常见命令解析</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上网功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本地端口：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务器IP地址：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务器端口：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPRS初始化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TCP连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭移动场景</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查询IP状态 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送新行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手动发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单项发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送完自动清空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入内容都直接发送出去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清发送区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多项发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16进制发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编码转换</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>汉字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UCS2(Unicode)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;UCS2码&lt;/span&gt;中每个字符都占两个字节，比如数字2在UCS2码中的16进制是0x00 0x32，虽然它也是标准的ASCII码，一个字节也能表示，但是它还得在前面加个0x00。&lt;/p&gt;&lt;p&gt;Unicode 的编码方式与 ISO 10646 的通用字符集（Universal Character Set，UCS）概念相对应，&lt;span style=&quot; color:#ff0000;&quot;&gt;目前实际应用的 Unicode 版本对应于 UCS-2&lt;/span&gt;，使用16位的编码空间。也就是每个字符占用2个字节。这样理论上最多可以表示 2的16次方，即 65536 个字符。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>汉字转UCS2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UCS2转汉字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字符串</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十六进制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字符串转十六进制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十六进制转字符串</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收消息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>历史发送消息记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;常见十六进制与按键对应关系：&lt;/p&gt;&lt;p&gt;0x1A == ctrl-Z &lt;/p&gt;&lt;p&gt;0x1B == ESC &lt;/p&gt;&lt;p&gt;0x0D == CR (即C语言里的&apos;\r&apos;) &lt;/p&gt;&lt;p&gt;0x0A == Enter (即C语言里的&apos;\n&apos;)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16进制显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清接收区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清接历史发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>响应实例：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>响应详解：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出错啦！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有电话号码！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有指定短信存储位置！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>询问</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>存储为本机号码，是在查询本机号码时没识别到号码时使用。请确保你配置的号码%1与本机号码一致。是否继续？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未发送：已有 %1 项在排队等待模块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未发送：模块回答 %1，没有给出 &quot;&gt; &quot; 提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未发送：%1 秒内没有等到模块的 &quot;&gt; &quot; 提示，已发 Esc 取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 秒内没有等到模块的发送结果</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送内容不是十六进制数：请输入成对的十六进制数字（0-9、A-F），可用空格分隔。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>工具</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主动上报</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块没有被问就发来的消息（来电、新短信、网络时间、连接断开等），接收区里也照样显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>含义</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原文</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除列表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收件箱</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发件人</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在 PDU 模式下用 AT+CMGL=4 读出存储的全部短信，长短信拼成一条，读完回到文本模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取全部短信</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信号强度（dBm）随时间的变化，最新的在右边</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还没有信号数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口打开时定时发 AT+CSQ 和 AT+CREG?，只在没有别的命令等待回答时发</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时查询，每</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每行一步：send &quot;文本&quot;、sendhex 十六进制、wait &quot;回复&quot; 时间、waithex 十六进制 时间、pause 时间；# 开头的行是注释</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>循环</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行几遍；0 表示一直运行到点“停止”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 遍</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未运行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 遍，第 %2 步：%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>先问模块在不在，再问信号强度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 秒内没有等到模块的回答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块回答 %1，后面的命令不再发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>长短信要在 PDU 模式下分条发送，号码只能由数字、*、# 和开头的 + 组成：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>短信太长：最多分成 %1 条发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>来电</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>来电：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接听</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收到 %1 条新短信</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收到新短信</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（长短信，收到 %1 条中的 %2 条）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信号 %1 dBm（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>信号强度不明（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口没有打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已有 %1 项在排队等待模块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列有误，没有运行：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列里没有步骤</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开发送序列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列 (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能打开发送序列 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已打开 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列有误，没有保存：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存发送序列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能保存发送序列 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkPanel</name>
    <message>
        <source>数据来源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TCP客户端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TCP服务器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开发板（或它的无线模块）的地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在这个端口等开发板连接，一次一块</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在这个端口接收数据报，回复发给最后的发送方</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最快</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放速度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>继续</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停，再送出下一次读到的数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放位置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把收到的每个字节连同到达时间写入录制文件（pcapng）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把录制文件当作数据来源回放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止回放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止录制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出错啦！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开UDP端口%1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法监听TCP端口%1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制文件%1未能创建：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制到文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制文件(*.pcapng)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制已停止：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择录制文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>监听</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止监听</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已回放到文件损坏处</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件有损坏，只回放完好的部分</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在回放</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开后开始录制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已录制 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制已停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开发板已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等开发板连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等数据报</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收到数据报</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>%1 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网页视图无法以root身份启动：请设置环境变量 QTWEBENGINE_DISABLE_SANDBOX=1 后重新启动程序。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口调试助手</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>智能车助手</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GSM调试助手</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPS定位系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络调试助手</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>教程</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marlune多功能调试助手</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V%1.%2.%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FileRead 打开文件失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FileWrite 打开文件失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>所有文件(*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+CNUM 本机号码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+CNUM: [&lt;alpha1&gt;],&lt;number1&gt;,&lt;type1&gt;[,&lt;speed&gt;,&lt;service&gt;] [&lt;CR&gt;&lt;LF&gt;+CNUM:[&lt;alpha2&gt;],&lt;number2&gt;,&lt;type2&gt;[,&lt;speed&gt;,&lt;service&gt;] [...]]<byte value="xd"/>
OK<byte value="xd"/>
出错时返回：<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;alphax&gt;   与&lt;numberx&gt;对应的可选字母数字串，所用字符集由 AT+CSCS 选择<byte value="xd"/>
&lt;numberx&gt;  字符串型的电话号码，格式由&lt;typex&gt;指定<byte value="xd"/>
&lt;typex&gt;    整数型的号码地址类型八位组（129：普通号码，145：以“+”开头的国际号码）<byte value="xd"/>
&lt;speed&gt;    数据业务的速率，取值与 AT+CBST 命令相同<byte value="xd"/>
&lt;service&gt;  与该号码相关的业务：<byte value="xd"/>
           0  异步调制解调器<byte value="xd"/>
           1  同步调制解调器<byte value="xd"/>
           2  PAD 接入（异步）<byte value="xd"/>
           3  分组接入（同步）<byte value="xd"/>
           4  语音<byte value="xd"/>
           5  传真</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+COPS?  查询运营商</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TA 返回当前的模式和当前选择的运营商。如果没有运营商，&lt;format&gt; 和&lt;oper&gt;会被省略掉。 <byte value="xd"/>
响应<byte value="xd"/>
+COPS: &lt;mode&gt;[,&lt;format&gt;, &lt;oper&gt;] <byte value="xd"/>
OK<byte value="xd"/>
出错时返回：<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;mode&gt;    0  自动选择运营商<byte value="xd"/>
          1  手动选择运营商<byte value="xd"/>
          4  手动选择失败时转为自动选择<byte value="xd"/>
&lt;format&gt;  0  长字母数字格式的&lt;oper&gt;<byte value="xd"/>
          1  短字母数字格式的&lt;oper&gt;<byte value="xd"/>
          2  数字格式的&lt;oper&gt;（国家码加网络码，如 46000）<byte value="xd"/>
&lt;oper&gt;    字符串型的运营商名称，格式由&lt;format&gt;决定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+CPIN? 查询SIM卡的PIN码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户终端返回一个字符串，用以指示是否需要密码。 <byte value="xd"/>
响应<byte value="xd"/>
+CPIN: &lt;code&gt; <byte value="xd"/>
OK<byte value="xd"/>
出错时返回：<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;code&gt;  READY       不需要输入任何密码<byte value="xd"/>
        SIM PIN     等待输入 SIM 卡的 PIN 码<byte value="xd"/>
        SIM PUK     等待输入 SIM 卡的 PUK 码<byte value="xd"/>
        PH_SIM PIN  等待输入手机与 SIM 卡之间的锁定密码<byte value="xd"/>
        PH_SIM PUK  等待输入手机与 SIM 卡之间的解锁密码<byte value="xd"/>
        SIM PIN2    等待输入 SIM 卡的 PIN2 码<byte value="xd"/>
        SIM PUK2    等待输入 SIM 卡的 PUK2 码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+CSQ  信号质量查询</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+CSQ: &lt;rssi&gt;,&lt;ber&gt; <byte value="xd"/>
OK<byte value="xd"/>
出错时返回：<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;rssi&gt;  接收信号强度<byte value="xd"/>
        0       -115 dBm 或更低<byte value="xd"/>
        1       -111 dBm<byte value="xd"/>
        2...30  -110 ... -54 dBm<byte value="xd"/>
        31      -52 dBm 或更高<byte value="xd"/>
        99      未知或无法测量<byte value="xd"/>
&lt;ber&gt;   信道误码率（百分比）<byte value="xd"/>
        0...7   RXQUAL 值，见 GSM 05.08 第 7.2.4 节<byte value="xd"/>
        99      未知或无法测量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+CGMI    查询制造商名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TA 返回生产厂商名称 <byte value="xd"/>
响应<byte value="xd"/>
&lt;manufacturer&gt;<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;manufacturer&gt;  制造商名称的字符串</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+CGMM  查询模块型号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TA 返回模块型号 <byte value="xd"/>
响应<byte value="xd"/>
&lt;model&gt;<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;model&gt;  模块型号标识的字符串</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+CGSN 查询产品序列号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参考命令  AT+GSN <byte value="xd"/>
与 AT+GSN 相同：TA 返回产品序列号，即模块的国际移动设备识别码（IMEI）。<byte value="xd"/>
响应<byte value="xd"/>
&lt;sn&gt;<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;sn&gt;  模块的 IMEI 号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATE1 开启回显</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此命令设置 TA 在命令模式下，回显从 TE 接收到的字符。 <byte value="xd"/>
响应<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
1  回显从 TE 接收到的字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATE0 关闭回显</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此命令设置 TA 在命令模式下，不回显从 TE 接收到的字符。 <byte value="xd"/>
响应<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
0  不回显从 TE 接收到的字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+CLIP  设置指示来电号码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户终端使能或者屏蔽 TE 上 CLIP 的显示，但对附加业务 CLIP 在网络中的执行没有影响。 <byte value="xd"/>
设置命令<byte value="xd"/>
AT+CLIP=[&lt;n&gt;]<byte value="xd"/>
响应<byte value="xd"/>
OK<byte value="xd"/>
出错时返回：<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;n&gt;  0  禁止来电号码显示<byte value="xd"/>
     1  使能来电号码显示<byte value="xd"/>
<byte value="xd"/>
使能后，来电时在 RING 之后上报：<byte value="xd"/>
+CLIP: &lt;number&gt;,&lt;type&gt;[,&lt;subaddr&gt;,&lt;satype&gt;,&lt;alphaId&gt;,&lt;CLI validity&gt;]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+COLP    设置被叫号码显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当主叫方在发起呼叫时，使用该命令可启用或禁在被叫侧显示 CLI。它对于网络侧的补充业务 COLR 没有效果。 在任何的+CR 或者 V.25ter 响应之前，中间结果码直接从 TA 返回给 TE。<byte value="xd"/>
设置命令<byte value="xd"/>
AT+COLP=[&lt;n&gt;]<byte value="xd"/>
响应<byte value="xd"/>
OK<byte value="xd"/>
出错时返回：<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;n&gt;  0  禁止被叫号码显示<byte value="xd"/>
     1  使能被叫号码显示<byte value="xd"/>
&lt;m&gt;  网络中 COLP 业务的状态<byte value="xd"/>
     0  COLP 未开通<byte value="xd"/>
     1  COLP 已开通<byte value="xd"/>
     2  未知（例如没有网络）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>在命令执行过程中，收到 ATH 或任何字符都会中断命令，但在某些连接状态下除外。<byte value="xd"/>
<byte value="xd"/>
响应<byte value="xd"/>
出错时返回：<byte value="xd"/>
+CME ERROR: &lt;err&gt; <byte value="xd"/>
没有拨号音时：<byte value="xd"/>
NO DIALTONE<byte value="xd"/>
被叫忙，且已设置 ATX2、ATX3 或 ATX4 时：<byte value="xd"/>
BUSY<byte value="xd"/>
无法建立连接或连接中断时：<byte value="xd"/>
NO CARRIER<byte value="xd"/>
远端无应答时：<byte value="xd"/>
NO ANSWER<byte value="xd"/>
数据呼叫连接成功时：<byte value="xd"/>
CONNECT&lt;text&gt;<byte value="xd"/>
模块进入数据模式；呼叫结束后回到命令模式并返回 OK<byte value="xd"/>
语音呼叫连接成功时：<byte value="xd"/>
OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATDL  重拨上次呼叫号码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此命令用于重拨 ATD 上次呼叫号码。 <byte value="xd"/>
执行命令<byte value="xd"/>
ATDL<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATA    呼叫应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>若语音呼叫连接建立成功，响应为 :<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
若没有来电，或呼叫无法接通，响应为 :<byte value="xd"/>
NO CARRIER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATH    挂机控制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通过本地 TE 挂断当前呼叫连接。 <byte value="xd"/>
执行命令<byte value="xd"/>
ATH[&lt;n&gt;]<byte value="xd"/>
响应<byte value="xd"/>
OK（在电路 109（DCD）变为无效之后返回）<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;n&gt;  0  挂断当前通道上的所有呼叫（默认）<byte value="xd"/>
     1  挂断所有通道上的所有呼叫<byte value="xd"/>
     2  只挂断 CS 数据呼叫<byte value="xd"/>
     3  只挂断 GPRS 呼叫<byte value="xd"/>
     4  挂断除等待呼叫外的所有 CS 呼叫<byte value="xd"/>
     5  只挂断等待呼叫（即拒接来电）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+CPMS  优选消息存储器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数说明 <byte value="xd"/>
&lt;mem1&gt;  读取和删除短消息所用的存储器<byte value="xd"/>
        &quot;SM&quot;  SIM 卡<byte value="xd"/>
&lt;mem2&gt;  写入和发送短消息所用的存储器<byte value="xd"/>
        &quot;SM&quot;  SIM 卡<byte value="xd"/>
&lt;mem3&gt;  接收短消息所用的存储器（没有发往 PC 的路由时存入此处）<byte value="xd"/>
        &quot;SM&quot;  SIM 卡<byte value="xd"/>
&lt;usedx&gt;   存储器中现有的短消息条数<byte value="xd"/>
&lt;totalx&gt;  存储器可存放的短消息总数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATD    移动台呼叫某一号码</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>执行命令用于建立语音、数据或传真的主叫，还可以用于控制补充业务。<byte value="xd"/>
执行命令<byte value="xd"/>
ATD&lt;n&gt;[&lt;mgsm&gt;][;]<byte value="xd"/>
&lt;n&gt;  被叫号码；以分号结尾时为语音呼叫<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+CMGR  读取短消息</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>命令说明<byte value="xd"/>
AT+CMGR=&lt;index&gt;[,&lt;mode&gt;]<byte value="xd"/>
&lt;index&gt;  整数型，取值在所用存储器支持的位置编号范围内<byte value="xd"/>
&lt;mode&gt;   0  正常模式（默认）<byte value="xd"/>
         1  不改变短消息的状态<byte value="xd"/>
<byte value="xd"/>
返回存储器&lt;mem1&gt;中位置&lt;index&gt;的短消息；若其状态为“已接收未读”（REC UNREAD），读取后变为“已接收已读”（REC READ）。
<byte value="xd"/>
<byte value="xd"/>文本模式（+CMGF=1）下的响应：
<byte value="xd"/>SMS-DELIVER：
<byte value="xd"/>+CMGR: &lt;stat&gt;,&lt;oa&gt;[,&lt;alpha&gt;],&lt;scts&gt;[,&lt;tooa&gt;,&lt;fo&gt;,&lt;pid&gt;,&lt;dcs&gt;,&lt;sca&gt;,&lt;tosca&gt;,&lt;length&gt;]&lt;CR&gt;&lt;LF&gt;&lt;data&gt;
<byte value="xd"/>SMS-SUBMIT：
<byte value="xd"/>+CMGR: &lt;stat&gt;,&lt;da&gt;[,&lt;alpha&gt;][,&lt;toda&gt;,&lt;fo&gt;,&lt;pid&gt;,&lt;dcs&gt;,[&lt;vp&gt;],&lt;sca&gt;,&lt;tosca&gt;,&lt;length&gt;]&lt;CR&gt;&lt;LF&gt;&lt;data&gt;
<byte value="xd"/>短消息状态报告：
<byte value="xd"/>+CMGR: &lt;stat&gt;,&lt;fo&gt;,&lt;mr&gt;,[&lt;ra&gt;],[&lt;tora&gt;],&lt;scts&gt;,&lt;dt&gt;,&lt;st&gt;
<byte value="xd"/>SMS-COMMAND：
<byte value="xd"/>+CMGR: &lt;stat&gt;,&lt;fo&gt;,&lt;ct&gt;[,&lt;pid&gt;,[&lt;mn&gt;],[&lt;da&gt;],[&lt;toda&gt;],&lt;length&gt;&lt;CR&gt;&lt;LF&gt;&lt;cdata&gt;]
<byte value="xd"/>小区广播存储：
<byte value="xd"/>+CMGR: &lt;stat&gt;,&lt;sn&gt;,&lt;mid&gt;,&lt;dcs&gt;,&lt;page&gt;,&lt;pages&gt;&lt;CR&gt;&lt;LF&gt;&lt;data&gt;<byte value="xd"/>
<byte value="xd"/>
PDU 模式（+CMGF=0）下的响应：<byte value="xd"/>
+CMGR: &lt;stat&gt;,[&lt;alpha&gt;],&lt;length&gt;&lt;CR&gt;&lt;LF&gt;&lt;pdu&gt;<byte value="xd"/>
<byte value="xd"/>
OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AT+CSCS  选择TE字符集。<byte value="xd"/>
AT+CSCS=&quot;GSM&quot;   GSM 7 位缺省字母表（3GPP TS 23.038）<byte value="xd"/>
AT+CSCS=&quot;UCS2&quot;  16 位通用多八位编码字符集，每个字符写成 4 位十六进制数<byte value="xd"/>
<byte value="xd"/>
AT+CMGF  选择短消息格式<byte value="xd"/>
AT+CMGF=1  文本模式<byte value="xd"/>
AT+CMGF=0  PDU 模式<byte value="xd"/>
<byte value="xd"/>
AT+CSMP  设置文本模式参数<byte value="xd"/>
AT+CSMP=17,167,0,0  数据编码方案 0：GSM 7 位缺省字母表<byte value="xd"/>
AT+CSMP=17,167,0,8  数据编码方案 8：UCS2，短信内容须写成十六进制<byte value="xd"/>
模块会保存这些参数，所以每条短信发送前都要重新设置。<byte value="xd"/>
<byte value="xd"/>
AT+CMGS  发送短消息<byte value="xd"/>
文本模式（+CMGF=1）：<byte value="xd"/>
AT+CMGS=&lt;da&gt;[,&lt;toda&gt;]&lt;CR&gt;<byte value="xd"/>
&lt;da&gt;  目的地址（对方号码）。模块返回提示符“&gt; ”后输入短信内容，以 &lt;ctrl-Z&gt; 结束并发送，以 &lt;ESC&gt; 放弃发送<byte value="xd"/>
PDU 模式（+CMGF=0）：<byte value="xd"/>
AT+CMGS=&lt;length&gt;&lt;CR&gt;<byte value="xd"/>
&lt;length&gt;  TPDU 的长度（八位组数）。模块返回提示符“&gt; ”后输入 PDU，以 &lt;ctrl-Z&gt; 结束并发送，以 &lt;ESC&gt; 放弃发送<byte value="xd"/>
<byte value="xd"/>
发送成功时响应：<byte value="xd"/>
+CMGS: &lt;mr&gt;<byte value="xd"/>
OK<byte value="xd"/>
出错时返回：<byte value="xd"/>
+CMS ERROR: &lt;err&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModemMonitor</name>
    <message>
        <source>未注册，没有在找网络</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已注册本地网络</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在找网络</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注册被拒绝</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已注册，漫游</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>状态不明（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接 %1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>来电</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>来电号码 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新短信，存在 %1 第 %2 条</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收到短信</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络时间 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络时区 UTC%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通话结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接已建立</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移动场景已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIM 卡 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可以打电话了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可以收发短信了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块已启动</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模块关机</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPRS：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NetTab</name>
    <message>
        <source>TCP服务器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络配置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本机IP地址:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仅供参考的本机IP地址。若使用路由器，则此IP为本机内网IP。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大连接数:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网络辅助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16进制接收显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16进制发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送完自动清空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除接收区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除发送区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>消息区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接对象:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TCP客户端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务器IP地址:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>本地IP地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>仅供参考的本机IP地址。若使用路由器，则此IP为本机内网IP。UDP模式不需要预先连接，因此此处无需设置IP地址。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目标IP:端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择对象:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>监听</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>广播</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;监听失败,原因:%1&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;监听成功&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;停止监听成功&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;上线通知:[%1:%2]  %3&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;下线通知:[%1:%2]  %3&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Blue &quot;&gt;[%1:%2]  %3 HEX&lt;/font&gt;&lt;br&gt;%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Blue &quot;&gt;[%1:%2]  %3&lt;/font&gt;&lt;br&gt;%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;[%1] 已下线,发送对象改为广播&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To 广播</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %5 %1 HEX&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %5 %1&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;连接服务器成功&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;连接服务器失败&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;断开连接成功&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;连接服务器失败,原因:%1&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Blue &quot;&gt;[%3:%4] %1 HEX&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Blue &quot;&gt;[%3:%4] %1&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %1 HEX&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %1&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;打开端口成功&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;打开端口失败&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;断开端口成功&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;错误,原因:%1&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Gray &quot;&gt;[%1 个数据报未显示]&lt;/font&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[前 %1 字节未显示]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParameterEditor</name>
    <message>
        <source>小端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧头、编号和数值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编号和数值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧头</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧尾</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每个数值发送为：帧头 编号 数值 校验 帧尾</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>类型</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>字节序</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>步长</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>上移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>下移</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从参数文件读取定义</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把定义写到参数文件，可以分享</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧头应是十六进制字节，如 03 FC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧尾应是十六进制字节，如 FC 03</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编号应是 0 到 4294967295 的整数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请填写%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1应是一个数：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还没有参数：点「添加」</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送 %1 = %2：%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数文件(*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数文件%1有误，没有导入：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数未能导出：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParameterFrame</name>
    <message>
        <source>帧头和帧尾最多各 %1 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编号应占 0、1、2 或 4 字节</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParameterPanel</name>
    <message>
        <source>参数调节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还没有参数：点「编辑参数」添加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全部发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把每个参数的当前值发给开发板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编辑参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>添加、删除、修改参数和帧格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数文件%1有误，没有载入，文件保持原样：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>有误的参数文件%1未能改名，新的参数没有保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原来有误的参数文件改名为%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数未能保存到%1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>编号 %1，%2，%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>小端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已发送 %1 个参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未发送：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParameterSender</name>
    <message>
        <source>没有可发送的连接</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParameterSet</name>
    <message>
        <source>应是 名称=值：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不认识的项：%1（可用 %2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 写了两次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>header 应是成对的十六进制数字或 none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>footer 应是成对的十六进制数字或 none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>idbytes 应是 0、1、2 或 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>idorder 应是 le 或 be</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不认识的校验：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>covers 应是 all 或 body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缺少 %1=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>id 应是 0 到 4294967295 的整数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>type 应是 int8 uint8 int16 uint16 int32 uint32 float 之一</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>order 应是 le 或 be</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 应是一个数：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：编号 %2 超出帧里 %3 字节编号的范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：编号 %2 已被另一个参数使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最多 %1 个参数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件太大（最多 %1 字节）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>frame 只能有一行（第 %1 行已经有了）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不认识的行：%1（可用 frame param）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReceiveFileChoice</name>
    <message>
        <source>询问</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开文件失败，是否重新选择文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件非空，是否追加？（确定则追加,取消则覆盖）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择文件期间收到的数据过多，%1字节未能写入文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>写入文件失败，已停止接收到文件：%1（%2）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReceivedFile</name>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>录制文件已达到 %1 MiB 的上限</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingReader</name>
    <message>
        <source>录制文件是空的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这不是录制文件：文件开头不是 pcapng 文件头</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制文件在文件头中被截断</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制文件的格式版本不受支持</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制文件里没有字节流：它的链路类型不是 USER0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件在一条记录中间结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>块长度不合理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>块首尾的长度不一致</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>节头损坏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接口块损坏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出现了不是字节流的接口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间单位不受支持</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录所属的接口不存在</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录没有时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录长度不合理</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>记录在录制时被截短</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间超出范围</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间倒退</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间跳变超过一天</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制文件从字节 %1 起损坏（%2），之前没有可回放的记录</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>录制文件从字节 %1 起损坏（%2），只回放之前的 %3 条记录</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplayLink</name>
    <message>
        <source>回放 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法打开录制文件：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放时不发送数据</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SatellitePage</name>
    <message>
        <source>系统</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>可见</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>北斗</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>北</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>东</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>南</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>西</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScopeExport</name>
    <message>
        <source>正在导出CSV……</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SendSequence</name>
    <message>
        <source>文件太大（最多 %1 字节）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>loop 只能有一行（第 %1 行已经有了）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应是 loop 次数（1 到 %1）或 loop forever</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不认识的校验：%1（可用 sum8 xor8 crc8 crc16modbus crc16ccitt crc16xmodem crc32，可加 :le 或 :be）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sendhex 后面应是成对的十六进制数字，最后可跟校验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应是 send &quot;文字&quot;，后面可跟校验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有要发送的字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一步最多发送 %1 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 的最后应是等待时间（如 500、500ms 或 2s，最多 24 小时）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waithex 后面应是成对的十六进制数字，然后是等待时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应是 wait &quot;文字&quot; 时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待的内容是空的</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待的内容最多 %1 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>等待时间不能是 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>应是 pause 时间（如 200、200ms 或 2s，最多 24 小时）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不认识的步骤：%1（可用 send sendhex wait waithex pause loop）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最多 %1 步</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件里没有步骤</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SequenceRunner</name>
    <message>
        <source>已停止，停在%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 内没有等到回复，停在%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送失败（%1），停在%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列完成（%1 遍）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 步（第 %2 行）：%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 步：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 遍的%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SerialLink</name>
    <message>
        <source>串口未打开</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SequencePage</name>
    <message>
        <source>第 %1 遍，第 %2 步：%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出错啦！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列有误，没有运行：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列里没有步骤</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列 (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开发送序列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能打开发送序列 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已打开 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列有误，没有保存：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存发送序列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能保存发送序列 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SerialPanel</name>
    <message>
        <source>无</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>奇校验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>偶校验</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出错啦！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开端口失败，可能的原因：
1.端口不存在;
2.端口被占用;
3.端口已卸载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开端口失败：
端口不存在;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口已卸载！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 已不是原来的设备，不自动重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 是同型号但序列号不同的另一个适配器，不自动重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 同型号但插在另一个USB口，无法确认是原来的适配器，不自动重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口已自动重连：%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TcpConnectLink</name>
    <message>
        <source>连接超时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>服务器断开了连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接到服务器</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TcpListenLink</name>
    <message>
        <source>TCP服务器 :%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>对方断开了连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有连接的设备</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TerminalTab</name>
    <message>
        <source>数据来源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据来源：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口、TCP、UDP或回放录制文件；录制收到的数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口配置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据位:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止位:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>断开不提示出错</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出错重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口辅助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16进制显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收数据到文件:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回显</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送的内容都在接收区显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送完自动清空</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入内容都直接发送出去</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送新行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收回发</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清接收区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空统计</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>单项发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16进制发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>例如输入1A，则发送的数据为0x1A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>定时发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空发送区</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>多项发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>循环发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>小提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1.每次发送字节数设为0时表示连续发送整个文件。
2.发送间隔时间设为0时表示连续发送整个文件。
3.支持回显功能。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>每次发送字节数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>值为0表示一次发送整个文件。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送间隔时间(ms)：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在发送文件（已发送%1/%2字节），请等待发送结束，或关闭串口结束发送。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件不存在，取消发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>询问</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件不存在，是否重新选择文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开文件失败，取消发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件为空，取消发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在发送：%1/%2字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送完毕：%1/%2字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送中止：%1/%2字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>接收区：共接收%1字节，速度%2字节/秒。共发送%3字节。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>待发送%1字节，跳过%2次。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验和：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送时在数据后面加上的校验和；“发送新行”的回车换行加在校验和之后</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>校验和的字节顺序：小端为低字节在前，大端为高字节在前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>循环</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行几遍；0 表示一直运行到点“停止”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不停</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 遍</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始数据：收到什么显示什么；按帧显示：每帧一行，带时间、十六进制和文字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按帧显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>分帧设置…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 遍，第 %2 步：%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读两个保持寄存器，等从机回答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1帧，垃圾%2字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>没有打开的连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出错啦！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列有误，没有运行：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列里没有步骤</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>运行中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开发送序列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列 (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能打开发送序列 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已打开 %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送序列有误，没有保存：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存发送序列</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能保存发送序列 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TuneParameter</name>
    <message>
        <source>参数没有名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参数名最长 %1 个字符</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：最小值应不大于最大值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：范围超出 %2 能表示的 %3 到 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：整数类型的最小值和最大值应是整数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：步长应大于 0（整数类型为整数）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：整数类型的当前值应是整数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：当前值 %2 不在范围 %3 到 %4 内</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TuneText</name>
    <message>
        <source>无法打开文件：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件太大（%1 字节，最多 %2 字节）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>读取文件失败：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入文件：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不是 UTF-8 文本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第一行应是 &quot;%1 %2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件格式版本 %1 不受支持（本程序读版本 %2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>引号没有闭合</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字应写在双引号里：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>双引号在文字中要写成 \&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字以单独的 \ 结束</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>\x 后面应是两位十六进制数字</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未知的转义 \%1（可用 \r \n \t \&quot; \\ \xNN）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称应写在双引号里：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称中只能用 \&quot; 和 \\ 两种转义</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名称中有控制字符</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorialTab</name>
    <message>
        <source>index.html</source>
        <extracomment>File name of the built-in tutorial page in this language (in src/update/tutorial)</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UdpLink</name>
    <message>
        <source>UDP端口未打开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>还没有收到过数据报，不知道发给谁</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
