<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CIPLineEdit</name>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>%1不是有效项，请指定 1-%2之间的值.</source>
        <translation>%1 is not valid: enter a value from 1 to %2.</translation>
    </message>
</context>
<context>
    <name>CarScope</name>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
</context>
<context>
    <name>CarTab</name>
    <message>
        <source>单帧</source>
        <translation>One frame</translation>
    </message>
    <message>
        <source>暂停，再送出一帧</source>
        <translation>Pause, then hand out one frame</translation>
    </message>
    <message>
        <source>串口配置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud:</translation>
    </message>
    <message>
        <source>数据位:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>校验:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>停止位:</source>
        <translation>Stop:</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>断开不提示出错</source>
        <translation>Silent unplug</translation>
    </message>
    <message>
        <source>出错重连</source>
        <translation>Reconnect</translation>
    </message>
    <message>
        <source>摄像头</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>图像配置</source>
        <translation>Image settings</translation>
    </message>
    <message>
        <source>宽</source>
        <translation>W</translation>
    </message>
    <message>
        <source>高</source>
        <translation>H</translation>
    </message>
    <message>
        <source>先高后低</source>
        <translation>High first</translation>
    </message>
    <message>
        <source>先低后高</source>
        <translation>Low first</translation>
    </message>
    <message>
        <source>1黑0白</source>
        <translation>1 black</translation>
    </message>
    <message>
        <source>0黑1白</source>
        <translation>0 black</translation>
    </message>
    <message>
        <source>保存文件</source>
        <translation>Save files</translation>
    </message>
    <message>
        <source>平均值：</source>
        <translation>Mean:</translation>
    </message>
    <message>
        <source>中间值：</source>
        <translation>Median:</translation>
    </message>
    <message>
        <source>阈值</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>RGB565小端</source>
        <translation>RGB565 LE</translation>
    </message>
    <message>
        <source>RGB565大端</source>
        <translation>RGB565 BE</translation>
    </message>
    <message>
        <source>线性CCD</source>
        <translation>Linear CCD</translation>
    </message>
    <message>
        <source>线性CCD1</source>
        <translation>Linear CCD 1</translation>
    </message>
    <message>
        <source>最大灰度值：</source>
        <translation>Max gray:</translation>
    </message>
    <message>
        <source>最小灰度值：</source>
        <translation>Min gray:</translation>
    </message>
    <message>
        <source>平均灰度值：</source>
        <translation>Mean gray:</translation>
    </message>
    <message>
        <source>最大差分值：</source>
        <translation>Max diff:</translation>
    </message>
    <message>
        <source>线性CCD2</source>
        <translation>Linear CCD 2</translation>
    </message>
    <message>
        <source>CCD数目：</source>
        <translation>CCDs:</translation>
    </message>
    <message>
        <source>线宽度：</source>
        <translation>Line width:</translation>
    </message>
    <message>
        <source>二值化依据</source>
        <translation>Binarize by</translation>
    </message>
    <message>
        <source>灰度值</source>
        <translation>Gray level</translation>
    </message>
    <message>
        <source>差分波形值</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>轨迹记录</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>虚拟示波器</source>
        <translation>Oscilloscope</translation>
    </message>
    <message>
        <source>波形1</source>
        <translation>CH1</translation>
    </message>
    <message>
        <source>波形2</source>
        <translation>CH2</translation>
    </message>
    <message>
        <source>波形3</source>
        <translation>CH3</translation>
    </message>
    <message>
        <source>波形4</source>
        <translation>CH4</translation>
    </message>
    <message>
        <source>波形5</source>
        <translation>CH5</translation>
    </message>
    <message>
        <source>波形6</source>
        <translation>CH6</translation>
    </message>
    <message>
        <source>波形7</source>
        <translation>CH7</translation>
    </message>
    <message>
        <source>波形8</source>
        <translation>CH8</translation>
    </message>
    <message>
        <source>波形数目</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>数据类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Y放大</source>
        <translation>Y in</translation>
    </message>
    <message>
        <source>Y缩小</source>
        <translation>Y out</translation>
    </message>
    <message>
        <source>Y归0</source>
        <translation>Y reset</translation>
    </message>
    <message>
        <source>X放大</source>
        <translation>X in</translation>
    </message>
    <message>
        <source>X缩小</source>
        <translation>X out</translation>
    </message>
    <message>
        <source>清空数据</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>自动追踪</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>二值化图像</source>
        <translation>Binary</translation>
    </message>
    <message>
        <source>灰度图像</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>彩色图像</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>最大灰度值：%1</source>
        <translation>Max gray: %1</translation>
    </message>
    <message>
        <source>最小灰度值：%1</source>
        <translation>Min gray: %1</translation>
    </message>
    <message>
        <source>平均灰度值：%1</source>
        <translation>Mean gray: %1</translation>
    </message>
    <message>
        <source>最大差分值：%1</source>
        <translation>Max diff: %1</translation>
    </message>
    <message>
        <source>保存到的文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>选择文件夹</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>保存轨迹</source>
        <translation>Save trajectory</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Y自适应</source>
        <translation>Fit Y</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>导出显示范围</source>
        <translation>Export the shown range</translation>
    </message>
    <message>
        <source>导出全部数据</source>
        <translation>Export all data</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>CSV文件未能保存：%1</source>
        <translation>The CSV file was not saved: %1</translation>
    </message>
    <message>
        <source>帧数：%1  丢弃字节：%2</source>
        <translation>Frames: %1  Garbage bytes: %2</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>CSV文件(*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>PNG图片(*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>图片未能保存：%1</source>
        <translation>The image was not saved: %1</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>还没有轨迹可以保存</source>
        <translation>There is no trajectory to save yet.</translation>
    </message>
    <message>
        <source>选择保存图像的文件夹</source>
        <translation>Choose the folder for the images</translation>
    </message>
    <message>
        <source>不是文件夹：%1</source>
        <translation>Not a folder: %1</translation>
    </message>
    <message>
        <source>已保存%1张</source>
        <translation>%1 saved</translation>
    </message>
    <message>
        <source>图像未能保存到%1：%2</source>
        <translation>Images could not be saved to %1: %2</translation>
    </message>
    <message>
        <source>没有打开的连接</source>
        <translation>No link is open</translation>
    </message>
    <message>
        <source>参数调节</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>在旁边的窗口里调节开发板的参数，示波器照常显示</source>
        <translation>Tune the board&apos;s parameters in a window beside this one while the scope goes on drawing</translation>
    </message>
    <message>
        <source>回放中：数值不发送</source>
        <translation>Replaying: values are not sent</translation>
    </message>
    <message>
        <source>未连接：数值不发送</source>
        <translation>Not connected: values are not sent</translation>
    </message>
    <message>
        <source>等待对方：数值不发送</source>
        <translation>Waiting for the far end: values are not sent</translation>
    </message>
    <message>
        <source>发送到：%1</source>
        <translation>Sending to: %1</translation>
    </message>
</context>
<context>
    <name>Checksum</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>ChecksumBoxes</name>
    <message>
        <source>小端</source>
        <translation>LE</translation>
    </message>
    <message>
        <source>大端</source>
        <translation>BE</translation>
    </message>
</context>
<context>
    <name>FrameLog</name>
    <message>
        <source> …（共%1字节）</source>
        <translation> … (%1 bytes)</translation>
    </message>
</context>
<context>
    <name>FrameSettingsDialog</name>
    <message>
        <source>分帧设置</source>
        <translation>Framing</translation>
    </message>
    <message>
        <source>按空闲时间</source>
        <translation>By idle gap</translation>
    </message>
    <message>
        <source>按帧头帧尾</source>
        <translation>By header/footer</translation>
    </message>
    <message>
        <source>按长度字段</source>
        <translation>By length field</translation>
    </message>
    <message>
        <source>分帧方式：</source>
        <translation>Frames by:</translation>
    </message>
    <message>
        <source> 毫秒</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>线路安静这么久，就算一帧结束</source>
        <translation>A frame ends when the line is quiet this long</translation>
    </message>
    <message>
        <source>空闲时间：</source>
        <translation>Idle gap:</translation>
    </message>
    <message>
        <source>如 AA 55，可不填</source>
        <translation>e.g. AA 55, optional</translation>
    </message>
    <message>
        <source>帧头：</source>
        <translation>Header:</translation>
    </message>
    <message>
        <source>如 0D 0A，可不填</source>
        <translation>e.g. 0D 0A, optional</translation>
    </message>
    <message>
        <source>帧尾：</source>
        <translation>Footer:</translation>
    </message>
    <message>
        <source>长度字段在帧里的位置，帧的第一个字节为0</source>
        <translation>Where the length field starts in the frame; the first byte is 0</translation>
    </message>
    <message>
        <source>长度位置：</source>
        <translation>Length at:</translation>
    </message>
    <message>
        <source>1字节</source>
        <translation>1 byte</translation>
    </message>
    <message>
        <source>2字节</source>
        <translation>2 bytes</translation>
    </message>
    <message>
        <source>4字节</source>
        <translation>4 bytes</translation>
    </message>
    <message>
        <source>长度大小：</source>
        <translation>Length size:</translation>
    </message>
    <message>
        <source>低字节在前</source>
        <translation>Low byte first</translation>
    </message>
    <message>
        <source>高字节在前</source>
        <translation>High byte first</translation>
    </message>
    <message>
        <source>字节顺序：</source>
        <translation>Byte order:</translation>
    </message>
    <message>
        <source>数据部分</source>
        <translation>Payload</translation>
    </message>
    <message>
        <source>整帧</source>
        <translation>Whole frame</translation>
    </message>
    <message>
        <source>长度之后全部</source>
        <translation>All after it</translation>
    </message>
    <message>
        <source>数据部分：长度字段之后、帧尾之前的字节；长度之后全部：含帧尾</source>
        <translation>Payload: the bytes after the length field and before the footer; All after it: the footer too</translation>
    </message>
    <message>
        <source>长度计数：</source>
        <translation>Length counts:</translation>
    </message>
    <message>
        <source>加到长度值上的数（可为负），例如长度没把校验和算在内时</source>
        <translation>Added to the length’s value (may be negative), e.g. when the length leaves out a checksum</translation>
    </message>
    <message>
        <source>长度修正：</source>
        <translation>Adjust by:</translation>
    </message>
    <message>
        <source> 字节</source>
        <translation> bytes</translation>
    </message>
    <message>
        <source>最长一帧：</source>
        <translation>Longest frame:</translation>
    </message>
    <message>
        <source>一直等</source>
        <translation>for ever</translation>
    </message>
    <message>
        <source>不完整的帧最多等这么久，然后照原样显示</source>
        <translation>An incomplete frame waits this long for its rest, then is shown as it is</translation>
    </message>
    <message>
        <source>残帧等待：</source>
        <translation>Wait for rest:</translation>
    </message>
    <message>
        <source>时刻</source>
        <translation>Time of day</translation>
    </message>
    <message>
        <source>距上一行</source>
        <translation>Since previous line</translation>
    </message>
    <message>
        <source>不显示</source>
        <translation>None</translation>
    </message>
    <message>
        <source>时间戳：</source>
        <translation>Time stamp:</translation>
    </message>
    <message>
        <source>按GB18030显示汉字</source>
        <translation>Show GB18030 characters</translation>
    </message>
    <message>
        <source>原始字节</source>
        <translation>Raw bytes</translation>
    </message>
    <message>
        <source>分帧文本(UTF-8)</source>
        <translation>Framed lines (UTF-8)</translation>
    </message>
    <message>
        <source>“接收数据到文件”写入的内容</source>
        <translation>What “Receive data to file” writes</translation>
    </message>
    <message>
        <source>接收文件：</source>
        <translation>Receive file:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>帧头要写成两位一组的十六进制数，如 AA 55</source>
        <translation>Write the header as hex digits in pairs, e.g. AA 55</translation>
    </message>
    <message>
        <source>帧尾要写成两位一组的十六进制数，如 0D 0A</source>
        <translation>Write the footer as hex digits in pairs, e.g. 0D 0A</translation>
    </message>
    <message>
        <source>帧头、帧尾最多各%1字节</source>
        <translation>The header and the footer take at most %1 bytes each</translation>
    </message>
    <message>
        <source>按帧头帧尾分帧，至少要填帧头或帧尾</source>
        <translation>Framing by header/footer needs a header or a footer</translation>
    </message>
    <message>
        <source>帧头和帧尾比最长一帧还长</source>
        <translation>The header and footer are longer than the longest frame</translation>
    </message>
    <message>
        <source>长度字段超出了最长一帧</source>
        <translation>The length field lies beyond the longest frame</translation>
    </message>
    <message>
        <source>这些设置不能分帧</source>
        <translation>These settings cannot find frames</translation>
    </message>
</context>
<context>
    <name>GpsParser</name>
    <message>
        <source>KZFLE: 文件 %1 未接收完整（%2/%3 字节）：%4</source>
        <translation>KZFLE: file %1 incomplete (%2/%3 bytes): %4</translation>
    </message>
    <message>
        <source>KZSET: 图片尺寸 %1×%2 超出上限 %3×%3，仍为 %4×%5</source>
        <translation>KZSET: picture size %1×%2 exceeds the limit of %3×%3; keeping %4×%5</translation>
    </message>
    <message>
        <source>KZFLE: 文件大小“%1”不被接受（上限 %2 字节），文件 %3 未接收</source>
        <translation>KZFLE: file size &quot;%1&quot; refused (limit %2 bytes); file %3 not received</translation>
    </message>
    <message>
        <source>KZFLE: 文件名“%1”不被接受（只接受相对文件名，不含盘符、开头的分隔符和“..”），跳过 %2 字节</source>
        <translation>KZFLE: file name &quot;%1&quot; refused (only relative names without a drive, a leading separator or &quot;..&quot; are taken); skipping %2 bytes</translation>
    </message>
    <message>
        <source>米</source>
        <translation>m</translation>
    </message>
    <message>
        <source>未定位</source>
        <translation>No fix</translation>
    </message>
    <message>
        <source>2D定位</source>
        <translation>2D fix</translation>
    </message>
    <message>
        <source>3D定位</source>
        <translation>3D fix</translation>
    </message>
    <message>
        <source>yyyy年MM月dd日</source>
        <extracomment>QDate format of the date labels</extracomment>
        <translation>yyyy-MM-dd</translation>
    </message>
    <message>
        <source>hh时mm分ss.zzz秒</source>
        <extracomment>QTime format of the time labels</extracomment>
        <translation>hh:mm:ss.zzz</translation>
    </message>
</context>
<context>
    <name>GpsTab</name>
    <message>
        <source>通信配置</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>串口通信</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>TCP服务器</source>
        <translation>TCP server</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud:</translation>
    </message>
    <message>
        <source>数据位:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>校验:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>停止位:</source>
        <translation>Stop:</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>监听</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>最大连接数:</source>
        <translation>Max clients:</translation>
    </message>
    <message>
        <source>目前仅支持连接1个客户端</source>
        <translation>Only one client is supported for now</translation>
    </message>
    <message>
        <source>接收区</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>十六进制显示</source>
        <translation>Hex display</translation>
    </message>
    <message>
        <source>清空接收区</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>定位模式：</source>
        <translation>Fix:</translation>
    </message>
    <message>
        <source>经度：</source>
        <translation>Longitude:</translation>
    </message>
    <message>
        <source>单位为度</source>
        <translation>In degrees</translation>
    </message>
    <message>
        <source>GPS模式输出的原始数据，即ddmm.mmmmm （度分）格式</source>
        <translation>As sent by the receiver: ddmm.mmmmm (degrees and minutes)</translation>
    </message>
    <message>
        <source>纬度：</source>
        <translation>Latitude:</translation>
    </message>
    <message>
        <source>海拔高度：</source>
        <translation>Altitude:</translation>
    </message>
    <message>
        <source>定位卫星数目：</source>
        <translation>Sats used:</translation>
    </message>
    <message>
        <source>可见卫星数目：</source>
        <translation>Sats seen:</translation>
    </message>
    <message>
        <source>地面速度：</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>UTC时间日期</source>
        <translation>UTC date and time</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>北京时间:(UTC+8)</source>
        <translation>Beijing (UTC+8):</translation>
    </message>
    <message>
        <source>北京时间即为东八区时间</source>
        <translation>Beijing time is UTC+8</translation>
    </message>
    <message>
        <source>[前 %1 字节未显示]</source>
        <translation>[%1 earlier bytes not shown]</translation>
    </message>
    <message>
        <source>串口已关闭</source>
        <translation>serial port closed</translation>
    </message>
    <message>
        <source>%1 秒内没有收到数据</source>
        <translation>no data for %1 s</translation>
    </message>
    <message>
        <source>Unable to open file</source>
        <translation>Unable to open file</translation>
    </message>
    <message>
        <source>The map page is missing</source>
        <translation>The map page is missing</translation>
    </message>
    <message>
        <source>KZFLE: 无法写入文件 %1：%2</source>
        <translation>KZFLE: cannot write file %1: %2</translation>
    </message>
    <message>
        <source>KZFLE: 已接收文件 %1（%2 字节）</source>
        <translation>KZFLE: received file %1 (%2 bytes)</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>监听成功</source>
        <translation>Listening</translation>
    </message>
    <message>
        <source>监听失败,原因:%1</source>
        <translation>Cannot listen: %1</translation>
    </message>
    <message>
        <source>停止监听成功</source>
        <translation>Stopped listening</translation>
    </message>
    <message>
        <source>停止监听</source>
        <translation>listening stopped</translation>
    </message>
    <message>
        <source>上线通知:[%1:%2]  %3</source>
        <translation>Connected: [%1:%2]  %3</translation>
    </message>
    <message>
        <source>下线通知:[%1:%2]  %3</source>
        <translation>Disconnected: [%1:%2]  %3</translation>
    </message>
    <message>
        <source>客户端已下线</source>
        <translation>client disconnected</translation>
    </message>
    <message>
        <source>TCP客户端</source>
        <translation>TCP client</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>回放</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>地址:</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>开发板（或它的无线模块）的地址</source>
        <translation>Address of the board (or of its wireless module)</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>把录制文件当作数据来源回放</source>
        <translation>Play a recording back as the source</translation>
    </message>
    <message>
        <source>回放速度</source>
        <translation>Replay speed</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>回放位置</source>
        <translation>Replay position</translation>
    </message>
    <message>
        <source>录制</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>把收到的每个字节连同到达时间写入录制文件（pcapng）</source>
        <translation>Write every byte received, with its arrival time, to a recording (pcapng)</translation>
    </message>
    <message>
        <source>清除轨迹</source>
        <translation>Clear track</translation>
    </message>
    <message>
        <source>导出GPX</source>
        <translation>Export GPX</translation>
    </message>
    <message>
        <source>把轨迹存为GPX 1.1文件</source>
        <translation>Save the track as a GPX 1.1 file</translation>
    </message>
    <message>
        <source>地图</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>天空图</source>
        <translation>Sky</translation>
    </message>
    <message>
        <source>卫星的方位和仰角</source>
        <translation>Azimuth and elevation of the satellites</translation>
    </message>
    <message>
        <source>信号</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>每颗卫星的载噪比（C/N0）</source>
        <translation>Carrier-to-noise ratio (C/N0) of each satellite</translation>
    </message>
    <message>
        <source>回放位置已改变</source>
        <translation>replay position changed</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>录制已停止：%1</source>
        <translation>Recording stopped: %1</translation>
    </message>
    <message>
        <source>最快</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>轨迹: %1 点</source>
        <translation>Points in track: %1</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>等待重连</source>
        <translation>Waiting to reconnect</translation>
    </message>
    <message>
        <source>正在连接</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>等数据报</source>
        <translation>Waiting for datagrams</translation>
    </message>
    <message>
        <source>数据来自</source>
        <translation>Data from</translation>
    </message>
    <message>
        <source>停止回放</source>
        <translation>Stop replay</translation>
    </message>
    <message>
        <source>连接已断开</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <source>UDP端口已关闭</source>
        <translation>UDP port closed</translation>
    </message>
    <message>
        <source>回放已停止</source>
        <translation>Replay stopped</translation>
    </message>
    <message>
        <source>连接断开:[%1]  %2  %3</source>
        <translation>Connection lost: [%1]  %2  %3</translation>
    </message>
    <message>
        <source>已连接:[%1]  %2</source>
        <translation>Connected: [%1]  %2</translation>
    </message>
    <message>
        <source>数据来自:[%1]  %2</source>
        <translation>Data from: [%1]  %2</translation>
    </message>
    <message>
        <source>发送方已改变</source>
        <translation>sender changed</translation>
    </message>
    <message>
        <source>已断开</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>无法打开UDP端口%1：%2</source>
        <translation>Cannot open UDP port %1: %2</translation>
    </message>
    <message>
        <source>UDP端口%1已打开</source>
        <translation>UDP port %1 open</translation>
    </message>
    <message>
        <source>正在连接 %1:%2</source>
        <translation>Connecting to %1:%2</translation>
    </message>
    <message>
        <source>录制到文件</source>
        <translation>Record to file</translation>
    </message>
    <message>
        <source>录制文件(*.pcapng)</source>
        <translation>Recordings (*.pcapng)</translation>
    </message>
    <message>
        <source>录制文件%1未能创建：%2</source>
        <translation>Could not create the recording %1: %2</translation>
    </message>
    <message>
        <source>打开后开始录制</source>
        <translation>Records from the next open</translation>
    </message>
    <message>
        <source>已录制 %1</source>
        <translation>Recorded %1</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>录制已停止</source>
        <translation>Recording stopped</translation>
    </message>
    <message>
        <source>停止录制</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>选择录制文件</source>
        <translation>Choose a recording</translation>
    </message>
    <message>
        <source>回放 %1</source>
        <translation>Replaying %1</translation>
    </message>
    <message>
        <source>回放结束</source>
        <translation>Replay finished</translation>
    </message>
    <message>
        <source>回放到文件损坏处为止：%1</source>
        <translation>Replayed up to the damage: %1</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>已回放到文件损坏处</source>
        <translation>Replayed up to the damage</translation>
    </message>
    <message>
        <source>文件有损坏，只回放完好的部分</source>
        <translation>File damaged: only the whole part plays</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>正在回放</source>
        <translation>Replaying</translation>
    </message>
    <message>
        <source>GPX文件(*.gpx)</source>
        <translation>GPX files (*.gpx)</translation>
    </message>
    <message>
        <source>GPX文件%1未能保存：%2</source>
        <translation>Could not save the GPX file %1: %2</translation>
    </message>
    <message>
        <source>轨迹已导出到 %1（%2 个点）</source>
        <translation>Track exported to %1 (%2 points)</translation>
    </message>
</context>
<context>
    <name>GsmTab</name>
    <message>
        <source>串口配置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud:</translation>
    </message>
    <message>
        <source>数据位:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>校验:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>停止位:</source>
        <translation>Stop:</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>常用功能</source>
        <translation>Common</translation>
    </message>
    <message>
        <source>本机号码</source>
        <translation>Own number</translation>
    </message>
    <message>
        <source>SIM营运商</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source> 返回当前的模式和当前选择的运营商。如果没有运营商</source>
        <translation>Returns the current mode and the selected operator, if there is one</translation>
    </message>
    <message>
        <source>SIM状态</source>
        <translation>SIM status</translation>
    </message>
    <message>
        <source>SIM信号强度</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>模块制造商</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>模块型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>模块IMEI号</source>
        <translation>IMEI</translation>
    </message>
    <message>
        <source>开启回显</source>
        <translation>Echo on</translation>
    </message>
    <message>
        <source>关闭回显</source>
        <translation>Echo off</translation>
    </message>
    <message>
        <source>接收数据到文件:</source>
        <translation>Receive to file:</translation>
    </message>
    <message>
        <source>显示时间戳</source>
        <translation>Timestamps</translation>
    </message>
    <message>
        <source>电话功能</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>手机号码:</source>
        <translation>Number:</translation>
    </message>
    <message>
        <source>免费电话：112</source>
        <translation>Free call: 112</translation>
    </message>
    <message>
        <source>存储为本机号码</source>
        <translation>Set as own number</translation>
    </message>
    <message>
        <source>短信内容:</source>
        <translation>SMS text:</translation>
    </message>
    <message>
        <source>打电话</source>
        <translation>Dial</translation>
    </message>
    <message>
        <source>设置来电显示</source>
        <translation>CLIP on</translation>
    </message>
    <message>
        <source>发短信</source>
        <translation>Send SMS</translation>
    </message>
    <message>
        <source>挂断电话</source>
        <translation>Hang up</translation>
    </message>
    <message>
        <source>关闭来电显示</source>
        <translation>CLIP off</translation>
    </message>
    <message>
        <source>查询短信容量</source>
        <translation>SMS count</translation>
    </message>
    <message>
        <source>重拨</source>
        <translation>Redial</translation>
    </message>
    <message>
        <source>设置拨号显示</source>
        <translation>COLP on</translation>
    </message>
    <message>
        <source>读短信</source>
        <translation>Read SMS</translation>
    </message>
    <message>
        <source>接听电话</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>关闭拨号显示</source>
        <translation>COLP off</translation>
    </message>
    <message>
        <source>位置:</source>
        <translation>Index:</translation>
    </message>
    <message>
        <source>调节音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>无效</source>
        <translation>n/a</translation>
    </message>
    <message>
        <source>常见命令解析</source>
        <translation>Command help</translation>
    </message>
    <message>
        <source>上网功能</source>
        <translation>GPRS</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>本地端口：</source>
        <translation>Local port:</translation>
    </message>
    <message>
        <source>服务器IP地址：</source>
        <translation>Server IP:</translation>
    </message>
    <message>
        <source>服务器端口：</source>
        <translation>Server port:</translation>
    </message>
    <message>
        <source>GPRS初始化</source>
        <translation>GPRS setup</translation>
    </message>
    <message>
        <source>TCP连接</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>UDP连接</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>断开连接</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>关闭移动场景</source>
        <translation>Deactivate</translation>
    </message>
    <message>
        <source>查询IP状态 </source>
        <translation>IP status </translation>
    </message>
    <message>
        <source>发送新行</source>
        <translation>Send newline</translation>
    </message>
    <message>
        <source>hex</source>
        <translation>hex</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>手动发送</source>
        <translation>Manual send</translation>
    </message>
    <message>
        <source>单项发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>发送完自动清空</source>
        <translation>Clear after send</translation>
    </message>
    <message>
        <source>输入内容都直接发送出去</source>
        <translation>Everything typed is sent as it is</translation>
    </message>
    <message>
        <source>清发送区</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>多项发送</source>
        <translation>Multi send</translation>
    </message>
    <message>
        <source>16进制发送</source>
        <translation>Hex send</translation>
    </message>
    <message>
        <source>编码转换</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>汉字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>UCS2(Unicode)</source>
        <translation>UCS2 (Unicode)</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;UCS2码&lt;/span&gt;中每个字符都占两个字节，比如数字2在UCS2码中的16进制是0x00 0x32，虽然它也是标准的ASCII码，一个字节也能表示，但是它还得在前面加个0x00。&lt;/p&gt;&lt;p&gt;Unicode 的编码方式与 ISO 10646 的通用字符集（Universal Character Set，UCS）概念相对应，&lt;span style=&quot; color:#ff0000;&quot;&gt;目前实际应用的 Unicode 版本对应于 UCS-2&lt;/span&gt;，使用16位的编码空间。也就是每个字符占用2个字节。这样理论上最多可以表示 2的16次方，即 65536 个字符。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;In &lt;span style=&quot; color:#ff0000;&quot;&gt;UCS2&lt;/span&gt; every character takes two bytes: the digit 2 is 0x00 0x32 in hex, with a 0x00 in front although ASCII needs only one byte for it.&lt;/p&gt;&lt;p&gt;Unicode corresponds to the Universal Character Set (UCS) of ISO 10646; &lt;span style=&quot; color:#ff0000;&quot;&gt;the Unicode in everyday use corresponds to UCS-2&lt;/span&gt;, a 16-bit code space: two bytes per character, so at most 2 to the power of 16, or 65536, characters.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>汉字转UCS2</source>
        <translation>Text → UCS2</translation>
    </message>
    <message>
        <source>UCS2转汉字</source>
        <translation>UCS2 → Text</translation>
    </message>
    <message>
        <source>字符串</source>
        <translation>String</translation>
    </message>
    <message>
        <source>十六进制</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>字符串转十六进制</source>
        <translation>String → Hex</translation>
    </message>
    <message>
        <source>十六进制转字符串</source>
        <translation>Hex → String</translation>
    </message>
    <message>
        <source>接收消息</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>历史发送消息记录</source>
        <translation>Sent history</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;常见十六进制与按键对应关系：&lt;/p&gt;&lt;p&gt;0x1A == ctrl-Z &lt;/p&gt;&lt;p&gt;0x1B == ESC &lt;/p&gt;&lt;p&gt;0x0D == CR (即C语言里的&apos;\r&apos;) &lt;/p&gt;&lt;p&gt;0x0A == Enter (即C语言里的&apos;\n&apos;)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Common keys in hex:&lt;/p&gt;&lt;p&gt;0x1A == ctrl-Z &lt;/p&gt;&lt;p&gt;0x1B == ESC &lt;/p&gt;&lt;p&gt;0x0D == CR (&apos;\r&apos; in C) &lt;/p&gt;&lt;p&gt;0x0A == Enter (&apos;\n&apos; in C)&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>16进制显示</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>清接收区</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>清接历史发送</source>
        <translation>Clear sent</translation>
    </message>
    <message>
        <source>响应实例：</source>
        <translation>Sample answer:</translation>
    </message>
    <message>
        <source>响应详解：</source>
        <translation>Explanation:</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>出错啦！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>没有电话号码！</source>
        <translation>No phone number!</translation>
    </message>
    <message>
        <source>没有指定短信存储位置！</source>
        <translation>No SMS index given!</translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>存储为本机号码，是在查询本机号码时没识别到号码时使用。请确保你配置的号码%1与本机号码一致。是否继续？</source>
        <translation>Storing the own number is for SIM cards whose own number query returns none. Make sure that %1 is this SIM card&apos;s number. Continue?</translation>
    </message>
    <message>
        <source>未发送：已有 %1 项在排队等待模块</source>
        <translation>Not sent: %1 sends are already waiting for the modem</translation>
    </message>
    <message>
        <source>未发送：模块回答 %1，没有给出 &quot;&gt; &quot; 提示</source>
        <translation>Not sent: the modem answered %1 instead of the &quot;&gt; &quot; prompt</translation>
    </message>
    <message>
        <source>未发送：%1 秒内没有等到模块的 &quot;&gt; &quot; 提示，已发 Esc 取消</source>
        <translation>Not sent: no &quot;&gt; &quot; prompt from the modem within %1 s; Esc sent to cancel it</translation>
    </message>
    <message>
        <source>%1 秒内没有等到模块的发送结果</source>
        <translation>No result from the modem within %1 s</translation>
    </message>
    <message>
        <source>发送内容不是十六进制数：请输入成对的十六进制数字（0-9、A-F），可用空格分隔。</source>
        <translation>The data is not hex: type pairs of hex digits (0-9, A-F), blanks between them allowed.</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>主动上报</source>
        <translation>Unsolicited</translation>
    </message>
    <message>
        <source>模块没有被问就发来的消息（来电、新短信、网络时间、连接断开等），接收区里也照样显示</source>
        <translation>What the modem sends unasked (calls, new messages, network time, dropped links...); the received data shows it too</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>含义</source>
        <translation>Meaning</translation>
    </message>
    <message>
        <source>原文</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>清除列表</source>
        <translation>Clear list</translation>
    </message>
    <message>
        <source>收件箱</source>
        <translation>Inbox</translation>
    </message>
    <message>
        <source>发件人</source>
        <translation>From</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>在 PDU 模式下用 AT+CMGL=4 读出存储的全部短信，长短信拼成一条，读完回到文本模式</source>
        <translation>Reads every stored message with AT+CMGL=4 in PDU mode, joins the parts of long messages, then goes back to text mode</translation>
    </message>
    <message>
        <source>读取全部短信</source>
        <translation>Read all messages</translation>
    </message>
    <message>
        <source>信号</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>信号强度（dBm）随时间的变化，最新的在右边</source>
        <translation>Signal strength (dBm) over time, the newest on the right</translation>
    </message>
    <message>
        <source>还没有信号数据</source>
        <translation>No signal data yet</translation>
    </message>
    <message>
        <source>串口打开时定时发 AT+CSQ 和 AT+CREG?，只在没有别的命令等待回答时发</source>
        <translation>While the port is open, sends AT+CSQ and AT+CREG? at this interval, only when no other command awaits its answer</translation>
    </message>
    <message>
        <source>定时查询，每</source>
        <translation>Poll every</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>发送序列</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>每行一步：send &quot;文本&quot;、sendhex 十六进制、wait &quot;回复&quot; 时间、waithex 十六进制 时间、pause 时间；# 开头的行是注释</source>
        <translation>One step a line: send &quot;text&quot;, sendhex hex, wait &quot;reply&quot; time, waithex hex time, pause time; lines starting with # are comments</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>运行几遍；0 表示一直运行到点“停止”</source>
        <translation>How many passes; 0 runs until Stop is clicked</translation>
    </message>
    <message>
        <source>不停</source>
        <translation>until stopped</translation>
    </message>
    <message>
        <source> 遍</source>
        <translation>×</translation>
    </message>
    <message>
        <source>打开…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>保存…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>未运行</source>
        <translation>Not running</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>关闭提示</source>
        <translation>Close the notice</translation>
    </message>
    <message>
        <source>第 %1 遍，第 %2 步：%3</source>
        <translation>Pass %1, step %2: %3</translation>
    </message>
    <message>
        <source>先问模块在不在，再问信号强度</source>
        <translation>is the modem there? then its signal quality</translation>
    </message>
    <message>
        <source>%1 秒内没有等到模块的回答</source>
        <translation>No answer from the modem within %1 s</translation>
    </message>
    <message>
        <source>模块回答 %1，后面的命令不再发送</source>
        <translation>The modem answered %1; the commands after it were not sent</translation>
    </message>
    <message>
        <source>长短信要在 PDU 模式下分条发送，号码只能由数字、*、# 和开头的 + 组成：%1</source>
        <translation>A long message goes in parts in PDU mode, where a number may hold only digits, *, # and a leading +: %1</translation>
    </message>
    <message>
        <source>短信太长：最多分成 %1 条发送</source>
        <translation>Message too long: at most %1 parts</translation>
    </message>
    <message>
        <source>来电</source>
        <translation>Incoming call</translation>
    </message>
    <message>
        <source>来电：%1</source>
        <translation>Call from %1</translation>
    </message>
    <message>
        <source>接听</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>收到 %1 条新短信</source>
        <translation>New messages: %1</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>收到新短信</source>
        <translation>New message</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>（长短信，收到 %1 条中的 %2 条）</source>
        <translation>(long message, %2 of %1 parts received)</translation>
    </message>
    <message>
        <source>信号 %1 dBm（%2）</source>
        <translation>Signal %1 dBm (%2)</translation>
    </message>
    <message>
        <source>信号强度不明（%1）</source>
        <translation>Signal unknown (%1)</translation>
    </message>
    <message>
        <source>网络：%1</source>
        <translation>Network: %1</translation>
    </message>
    <message>
        <source>串口没有打开</source>
        <translation>the port is not open</translation>
    </message>
    <message>
        <source>串口已关闭</source>
        <translation>the port closed</translation>
    </message>
    <message>
        <source>已有 %1 项在排队等待模块</source>
        <translation>%1 sends already wait for the modem</translation>
    </message>
    <message>
        <source>发送序列有误，没有运行：%1</source>
        <translation>The sequence was not run: %1</translation>
    </message>
    <message>
        <source>发送序列里没有步骤</source>
        <translation>The sequence has no steps</translation>
    </message>
    <message>
        <source>运行中</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>发送序列：%1</source>
        <translation>Sequence: %1</translation>
    </message>
    <message>
        <source>打开发送序列</source>
        <translation>Open a send sequence</translation>
    </message>
    <message>
        <source>发送序列 (*.txt)</source>
        <translation>Send sequences (*.txt)</translation>
    </message>
    <message>
        <source>不能打开发送序列 %1：%2</source>
        <translation>Cannot open the sequence %1: %2</translation>
    </message>
    <message>
        <source>已打开 %1</source>
        <translation>Opened %1</translation>
    </message>
    <message>
        <source>发送序列有误，没有保存：%1</source>
        <translation>The sequence was not saved: %1</translation>
    </message>
    <message>
        <source>保存发送序列</source>
        <translation>Save the send sequence</translation>
    </message>
    <message>
        <source>不能保存发送序列 %1：%2</source>
        <translation>Cannot save the sequence %1: %2</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
</context>
<context>
    <name>LinkPanel</name>
    <message>
        <source>数据来源</source>
        <translation>Data source</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>TCP客户端</source>
        <translation>TCP client</translation>
    </message>
    <message>
        <source>TCP服务器</source>
        <translation>TCP server</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>开发板（或它的无线模块）的地址</source>
        <translation>Address of the board (or of its Wi-Fi module)</translation>
    </message>
    <message>
        <source>在这个端口等开发板连接，一次一块</source>
        <translation>Boards connect to this port, one at a time</translation>
    </message>
    <message>
        <source>在这个端口接收数据报，回复发给最后的发送方</source>
        <translation>Datagrams arrive on this port; replies go to the last sender</translation>
    </message>
    <message>
        <source>最快</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>回放速度</source>
        <translation>Replay speed</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>单步</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>暂停，再送出下一次读到的数据</source>
        <translation>Pause, then hand out the next read</translation>
    </message>
    <message>
        <source>回放位置</source>
        <translation>Replay position</translation>
    </message>
    <message>
        <source>把收到的每个字节连同到达时间写入录制文件（pcapng）</source>
        <translation>Write every byte received, with its arrival time, to a recording (pcapng)</translation>
    </message>
    <message>
        <source>把录制文件当作数据来源回放</source>
        <translation>Play a recording back as the data source</translation>
    </message>
    <message>
        <source>回放</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>停止回放</source>
        <translation>Stop replay</translation>
    </message>
    <message>
        <source>录制</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>停止录制</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>出错啦！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>无法打开UDP端口%1：%2</source>
        <translation>Cannot open UDP port %1: %2</translation>
    </message>
    <message>
        <source>无法监听TCP端口%1：%2</source>
        <translation>Cannot listen on TCP port %1: %2</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>录制文件%1未能创建：%2</source>
        <translation>The recording %1 could not be created: %2</translation>
    </message>
    <message>
        <source>录制到文件</source>
        <translation>Record to file</translation>
    </message>
    <message>
        <source>录制文件(*.pcapng)</source>
        <translation>Recordings (*.pcapng)</translation>
    </message>
    <message>
        <source>录制已停止：%1</source>
        <translation>Recording stopped: %1</translation>
    </message>
    <message>
        <source>选择录制文件</source>
        <translation>Choose a recording</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>监听</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>停止监听</source>
        <translation>Stop listening</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>已回放到文件损坏处</source>
        <translation>Replayed up to the damage</translation>
    </message>
    <message>
        <source>文件有损坏，只回放完好的部分</source>
        <translation>The file is damaged: only its whole part plays</translation>
    </message>
    <message>
        <source>回放结束</source>
        <translation>Replay finished</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>正在回放</source>
        <translation>Replaying</translation>
    </message>
    <message>
        <source>打开后开始录制</source>
        <translation>Starts on open</translation>
    </message>
    <message>
        <source>已录制 %1</source>
        <translation>Recorded %1</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>录制已停止</source>
        <translation>Recording stopped</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>等待重连</source>
        <translation>Reconnecting</translation>
    </message>
    <message>
        <source>正在连接</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>开发板已连接</source>
        <translation>Board connected</translation>
    </message>
    <message>
        <source>等开发板连接</source>
        <translation>Listening</translation>
    </message>
    <message>
        <source>等数据报</source>
        <translation>Listening</translation>
    </message>
    <message>
        <source>收到数据报</source>
        <translation>Datagrams from</translation>
    </message>
    <message>
        <source>已打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>端口 %1</source>
        <translation>Port %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>%1 字节</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>网页视图无法以root身份启动：请设置环境变量 QTWEBENGINE_DISABLE_SANDBOX=1 后重新启动程序。</source>
        <translation>The web view cannot start as root: set the environment variable QTWEBENGINE_DISABLE_SANDBOX=1 and start the program again.</translation>
    </message>
    <message>
        <source>串口调试助手</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>智能车助手</source>
        <translation>Smart car</translation>
    </message>
    <message>
        <source>GSM调试助手</source>
        <translation>GSM</translation>
    </message>
    <message>
        <source>GPS定位系统</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>网络调试助手</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>教程</source>
        <translation>Tutorial</translation>
    </message>
    <message>
        <source>Marlune多功能调试助手</source>
        <translation>Marlune Debugging Assistant</translation>
    </message>
    <message>
        <source>V%1.%2.%3</source>
        <translation> V%1.%2.%3</translation>
    </message>
    <message>
        <source>FileRead 打开文件失败</source>
        <translation>FileRead: cannot open the file</translation>
    </message>
    <message>
        <source>FileWrite 打开文件失败</source>
        <translation>FileWrite: cannot open the file</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>所有文件(*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>AT+CNUM 本机号码</source>
        <translation>AT+CNUM  Own number</translation>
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
        <translation>+CNUM: [&lt;alpha1&gt;],&lt;number1&gt;,&lt;type1&gt;[,&lt;speed&gt;,&lt;service&gt;] [&lt;CR&gt;&lt;LF&gt;+CNUM:[&lt;alpha2&gt;],&lt;number2&gt;,&lt;type2&gt;[,&lt;speed&gt;,&lt;service&gt;] [...]]<byte value="xd"/>
OK<byte value="xd"/>
On error:<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
&lt;alphax&gt;   optional alphanumeric string for &lt;numberx&gt;, in the character set chosen with AT+CSCS<byte value="xd"/>
&lt;numberx&gt;  phone number as a string, in the format given by &lt;typex&gt;<byte value="xd"/>
&lt;typex&gt;    type of address octet, an integer (129: national number, 145: international number starting with &quot;+&quot;)<byte value="xd"/>
&lt;speed&gt;    data service speed, as in AT+CBST<byte value="xd"/>
&lt;service&gt;  service related to the number:<byte value="xd"/>
           0  asynchronous modem<byte value="xd"/>
           1  synchronous modem<byte value="xd"/>
           2  PAD access (asynchronous)<byte value="xd"/>
           3  packet access (synchronous)<byte value="xd"/>
           4  voice<byte value="xd"/>
           5  fax</translation>
    </message>
    <message>
        <source>AT+COPS?  查询运营商</source>
        <translation>AT+COPS?  Operator</translation>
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
        <translation>The TA returns the current mode and the selected operator. Without an operator, &lt;format&gt; and &lt;oper&gt; are left out. <byte value="xd"/>
Response<byte value="xd"/>
+COPS: &lt;mode&gt;[,&lt;format&gt;, &lt;oper&gt;] <byte value="xd"/>
OK<byte value="xd"/>
On error:<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
&lt;mode&gt;    0  automatic operator selection<byte value="xd"/>
          1  manual operator selection<byte value="xd"/>
          4  manual, automatic if the manual selection fails<byte value="xd"/>
&lt;format&gt;  0  &lt;oper&gt; in long alphanumeric format<byte value="xd"/>
          1  &lt;oper&gt; in short alphanumeric format<byte value="xd"/>
          2  &lt;oper&gt; in numeric format (country and network code, e.g. 46000)<byte value="xd"/>
&lt;oper&gt;    operator name as a string, in the format given by &lt;format&gt;</translation>
    </message>
    <message>
        <source>AT+CPIN? 查询SIM卡的PIN码</source>
        <translation>AT+CPIN?  SIM PIN status</translation>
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
        <translation>The TA returns a string that tells whether a password is needed. <byte value="xd"/>
Response<byte value="xd"/>
+CPIN: &lt;code&gt; <byte value="xd"/>
OK<byte value="xd"/>
On error:<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
&lt;code&gt;  READY       no password needed<byte value="xd"/>
        SIM PIN     waiting for the SIM PIN<byte value="xd"/>
        SIM PUK     waiting for the SIM PUK<byte value="xd"/>
        PH_SIM PIN  waiting for the phone-to-SIM lock password<byte value="xd"/>
        PH_SIM PUK  waiting for the phone-to-SIM unlock password<byte value="xd"/>
        SIM PIN2    waiting for the SIM PIN2<byte value="xd"/>
        SIM PUK2    waiting for the SIM PUK2</translation>
    </message>
    <message>
        <source>AT+CSQ  信号质量查询</source>
        <translation>AT+CSQ  Signal quality</translation>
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
        <translation>+CSQ: &lt;rssi&gt;,&lt;ber&gt; <byte value="xd"/>
OK<byte value="xd"/>
On error:<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
&lt;rssi&gt;  received signal strength<byte value="xd"/>
        0       -115 dBm or less<byte value="xd"/>
        1       -111 dBm<byte value="xd"/>
        2...30  -110 ... -54 dBm<byte value="xd"/>
        31      -52 dBm or more<byte value="xd"/>
        99      unknown or not measurable<byte value="xd"/>
&lt;ber&gt;   channel bit error rate (percent)<byte value="xd"/>
        0...7   RXQUAL value, see GSM 05.08 section 7.2.4<byte value="xd"/>
        99      unknown or not measurable</translation>
    </message>
    <message>
        <source>AT+CGMI    查询制造商名称</source>
        <translation>AT+CGMI  Manufacturer</translation>
    </message>
    <message>
        <source>TA 返回生产厂商名称 <byte value="xd"/>
响应<byte value="xd"/>
&lt;manufacturer&gt;<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;manufacturer&gt;  制造商名称的字符串</source>
        <translation>The TA returns the manufacturer&apos;s name. <byte value="xd"/>
Response<byte value="xd"/>
&lt;manufacturer&gt;<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
&lt;manufacturer&gt;  the manufacturer&apos;s name as a string</translation>
    </message>
    <message>
        <source>AT+CGMM  查询模块型号</source>
        <translation>AT+CGMM  Model</translation>
    </message>
    <message>
        <source>TA 返回模块型号 <byte value="xd"/>
响应<byte value="xd"/>
&lt;model&gt;<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
&lt;model&gt;  模块型号标识的字符串</source>
        <translation>The TA returns the module&apos;s model. <byte value="xd"/>
Response<byte value="xd"/>
&lt;model&gt;<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
&lt;model&gt;  the model identification as a string</translation>
    </message>
    <message>
        <source>AT+CGSN 查询产品序列号</source>
        <translation>AT+CGSN  Serial number (IMEI)</translation>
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
        <translation>See also  AT+GSN <byte value="xd"/>
Same as AT+GSN: the TA returns the product serial number, the module&apos;s International Mobile Equipment Identity (IMEI).<byte value="xd"/>
Response<byte value="xd"/>
&lt;sn&gt;<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
&lt;sn&gt;  the module&apos;s IMEI</translation>
    </message>
    <message>
        <source>ATE1 开启回显</source>
        <translation>ATE1  Echo on</translation>
    </message>
    <message>
        <source>此命令设置 TA 在命令模式下，回显从 TE 接收到的字符。 <byte value="xd"/>
响应<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
1  回显从 TE 接收到的字符</source>
        <translation>Makes the TA echo the characters received from the TE in command mode. <byte value="xd"/>
Response<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
1  echo the characters received from the TE</translation>
    </message>
    <message>
        <source>ATE0 关闭回显</source>
        <translation>ATE0  Echo off</translation>
    </message>
    <message>
        <source>此命令设置 TA 在命令模式下，不回显从 TE 接收到的字符。 <byte value="xd"/>
响应<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
参数说明<byte value="xd"/>
0  不回显从 TE 接收到的字符</source>
        <translation>Makes the TA stop echoing the characters received from the TE in command mode. <byte value="xd"/>
Response<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
0  do not echo the characters received from the TE</translation>
    </message>
    <message>
        <source>AT+CLIP  设置指示来电号码</source>
        <translation>AT+CLIP  Caller ID</translation>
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
        <translation>Turns the CLIP (caller ID) report to the TE on or off; the CLIP supplementary service in the network is not affected. <byte value="xd"/>
Set command<byte value="xd"/>
AT+CLIP=[&lt;n&gt;]<byte value="xd"/>
Response<byte value="xd"/>
OK<byte value="xd"/>
On error:<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
&lt;n&gt;  0  caller ID off<byte value="xd"/>
     1  caller ID on<byte value="xd"/>
<byte value="xd"/>
When on, an incoming call reports after RING:<byte value="xd"/>
+CLIP: &lt;number&gt;,&lt;type&gt;[,&lt;subaddr&gt;,&lt;satype&gt;,&lt;alphaId&gt;,&lt;CLI validity&gt;]</translation>
    </message>
    <message>
        <source>AT+COLP    设置被叫号码显示</source>
        <translation>AT+COLP  Connected line ID</translation>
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
        <translation>For outgoing calls, turns the display of the connected line identity (COLP) on or off; the COLR supplementary service in the network is not affected. The intermediate result code goes from the TA to the TE before any +CR or V.25ter response.<byte value="xd"/>
Set command<byte value="xd"/>
AT+COLP=[&lt;n&gt;]<byte value="xd"/>
Response<byte value="xd"/>
OK<byte value="xd"/>
On error:<byte value="xd"/>
+CME ERROR: &lt;err&gt;<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
&lt;n&gt;  0  connected line ID off<byte value="xd"/>
     1  connected line ID on<byte value="xd"/>
&lt;m&gt;  state of the COLP service in the network<byte value="xd"/>
     0  COLP not provisioned<byte value="xd"/>
     1  COLP provisioned<byte value="xd"/>
     2  unknown (e.g. no network)</translation>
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
        <translation>ATH or any character received while the command runs aborts it, except in some states of the connection.<byte value="xd"/>
<byte value="xd"/>
Response<byte value="xd"/>
On error:<byte value="xd"/>
+CME ERROR: &lt;err&gt; <byte value="xd"/>
No dial tone:<byte value="xd"/>
NO DIALTONE<byte value="xd"/>
Called party busy (with ATX2, ATX3 or ATX4 set):<byte value="xd"/>
BUSY<byte value="xd"/>
Connection cannot be set up or is lost:<byte value="xd"/>
NO CARRIER<byte value="xd"/>
No answer:<byte value="xd"/>
NO ANSWER<byte value="xd"/>
Data call connected:<byte value="xd"/>
CONNECT&lt;text&gt;<byte value="xd"/>
The module enters data mode; after the call it returns to command mode with OK<byte value="xd"/>
Voice call connected:<byte value="xd"/>
OK</translation>
    </message>
    <message>
        <source>ATDL  重拨上次呼叫号码</source>
        <translation>ATDL  Redial last number</translation>
    </message>
    <message>
        <source>此命令用于重拨 ATD 上次呼叫号码。 <byte value="xd"/>
执行命令<byte value="xd"/>
ATDL<byte value="xd"/>
</source>
        <translation>Dials again the last number called with ATD. <byte value="xd"/>
Execute command<byte value="xd"/>
ATDL<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>ATA    呼叫应答</source>
        <translation>ATA  Answer a call</translation>
    </message>
    <message>
        <source>若语音呼叫连接建立成功，响应为 :<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
若没有来电，或呼叫无法接通，响应为 :<byte value="xd"/>
NO CARRIER</source>
        <translation>When the voice call is connected, the response is:<byte value="xd"/>
OK<byte value="xd"/>
<byte value="xd"/>
When there is no call or it cannot be connected:<byte value="xd"/>
NO CARRIER</translation>
    </message>
    <message>
        <source>ATH    挂机控制</source>
        <translation>ATH  Hang up</translation>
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
        <translation>Ends the current call from the local TE. <byte value="xd"/>
Execute command<byte value="xd"/>
ATH[&lt;n&gt;]<byte value="xd"/>
Response<byte value="xd"/>
OK (after circuit 109 (DCD) turns off)<byte value="xd"/>
<byte value="xd"/>
Parameters<byte value="xd"/>
&lt;n&gt;  0  end all calls on the current channel (default)<byte value="xd"/>
     1  end all calls on all channels<byte value="xd"/>
     2  end CS data calls only<byte value="xd"/>
     3  end GPRS calls only<byte value="xd"/>
     4  end all CS calls except waiting calls<byte value="xd"/>
     5  end waiting calls only (reject an incoming call)</translation>
    </message>
    <message>
        <source>AT+CPMS  优选消息存储器</source>
        <translation>AT+CPMS  Preferred SMS storage</translation>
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
        <translation>Parameters <byte value="xd"/>
&lt;mem1&gt;  storage for reading and deleting messages<byte value="xd"/>
        &quot;SM&quot;  SIM card<byte value="xd"/>
&lt;mem2&gt;  storage for writing and sending messages<byte value="xd"/>
        &quot;SM&quot;  SIM card<byte value="xd"/>
&lt;mem3&gt;  storage for received messages (when they are not routed to the PC)<byte value="xd"/>
        &quot;SM&quot;  SIM card<byte value="xd"/>
&lt;usedx&gt;   messages in the storage<byte value="xd"/>
&lt;totalx&gt;  messages the storage can hold</translation>
    </message>
    <message>
        <source>ATD    移动台呼叫某一号码</source>
        <translation>ATD  Dial a number</translation>
    </message>
    <message>
        <source>执行命令用于建立语音、数据或传真的主叫，还可以用于控制补充业务。<byte value="xd"/>
执行命令<byte value="xd"/>
ATD&lt;n&gt;[&lt;mgsm&gt;][;]<byte value="xd"/>
&lt;n&gt;  被叫号码；以分号结尾时为语音呼叫<byte value="xd"/>
</source>
        <translation>Sets up an outgoing voice, data or fax call; also controls supplementary services.<byte value="xd"/>
Execute command<byte value="xd"/>
ATD&lt;n&gt;[&lt;mgsm&gt;][;]<byte value="xd"/>
&lt;n&gt;  the number to call; a voice call when it ends with a semicolon<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>AT+CMGR  读取短消息</source>
        <translation>AT+CMGR  Read a message</translation>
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
        <translation>Command<byte value="xd"/>
AT+CMGR=&lt;index&gt;[,&lt;mode&gt;]<byte value="xd"/>
&lt;index&gt;  integer, a location number the storage in use supports<byte value="xd"/>
&lt;mode&gt;   0  normal (default)<byte value="xd"/>
         1  do not change the message&apos;s status<byte value="xd"/>
<byte value="xd"/>
Returns the message at location &lt;index&gt; of storage &lt;mem1&gt;; a message &quot;received unread&quot; (REC UNREAD) becomes &quot;received read&quot; (REC READ).
<byte value="xd"/>
<byte value="xd"/>Response in text mode (+CMGF=1):
<byte value="xd"/>SMS-DELIVER:
<byte value="xd"/>+CMGR: &lt;stat&gt;,&lt;oa&gt;[,&lt;alpha&gt;],&lt;scts&gt;[,&lt;tooa&gt;,&lt;fo&gt;,&lt;pid&gt;,&lt;dcs&gt;,&lt;sca&gt;,&lt;tosca&gt;,&lt;length&gt;]&lt;CR&gt;&lt;LF&gt;&lt;data&gt;
<byte value="xd"/>SMS-SUBMIT:
<byte value="xd"/>+CMGR: &lt;stat&gt;,&lt;da&gt;[,&lt;alpha&gt;][,&lt;toda&gt;,&lt;fo&gt;,&lt;pid&gt;,&lt;dcs&gt;,[&lt;vp&gt;],&lt;sca&gt;,&lt;tosca&gt;,&lt;length&gt;]&lt;CR&gt;&lt;LF&gt;&lt;data&gt;
<byte value="xd"/>SMS-STATUS-REPORT:
<byte value="xd"/>+CMGR: &lt;stat&gt;,&lt;fo&gt;,&lt;mr&gt;,[&lt;ra&gt;],[&lt;tora&gt;],&lt;scts&gt;,&lt;dt&gt;,&lt;st&gt;
<byte value="xd"/>SMS-COMMAND:
<byte value="xd"/>+CMGR: &lt;stat&gt;,&lt;fo&gt;,&lt;ct&gt;[,&lt;pid&gt;,[&lt;mn&gt;],[&lt;da&gt;],[&lt;toda&gt;],&lt;length&gt;&lt;CR&gt;&lt;LF&gt;&lt;cdata&gt;]
<byte value="xd"/>CBM storage:
<byte value="xd"/>+CMGR: &lt;stat&gt;,&lt;sn&gt;,&lt;mid&gt;,&lt;dcs&gt;,&lt;page&gt;,&lt;pages&gt;&lt;CR&gt;&lt;LF&gt;&lt;data&gt;<byte value="xd"/>
<byte value="xd"/>
Response in PDU mode (+CMGF=0):<byte value="xd"/>
+CMGR: &lt;stat&gt;,[&lt;alpha&gt;],&lt;length&gt;&lt;CR&gt;&lt;LF&gt;&lt;pdu&gt;<byte value="xd"/>
<byte value="xd"/>
OK</translation>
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
        <translation>AT+CSCS  Select the TE character set.<byte value="xd"/>
AT+CSCS=&quot;GSM&quot;   GSM 7-bit default alphabet (3GPP TS 23.038)<byte value="xd"/>
AT+CSCS=&quot;UCS2&quot;  16-bit universal multiple-octet coded character set, each character written as 4 hex digits<byte value="xd"/>
<byte value="xd"/>
AT+CMGF  Select the SMS format<byte value="xd"/>
AT+CMGF=1  text mode<byte value="xd"/>
AT+CMGF=0  PDU mode<byte value="xd"/>
<byte value="xd"/>
AT+CSMP  Set the text mode parameters<byte value="xd"/>
AT+CSMP=17,167,0,0  data coding scheme 0: GSM 7-bit default alphabet<byte value="xd"/>
AT+CSMP=17,167,0,8  data coding scheme 8: UCS2, the text written in hex<byte value="xd"/>
The module keeps these parameters, so they are set again before every message.<byte value="xd"/>
<byte value="xd"/>
AT+CMGS  Send a message<byte value="xd"/>
Text mode (+CMGF=1):<byte value="xd"/>
AT+CMGS=&lt;da&gt;[,&lt;toda&gt;]&lt;CR&gt;<byte value="xd"/>
&lt;da&gt;  destination address (the number). After the module&apos;s &quot;&gt; &quot; prompt, type the text; &lt;ctrl-Z&gt; sends it, &lt;ESC&gt; cancels<byte value="xd"/>
PDU mode (+CMGF=0):<byte value="xd"/>
AT+CMGS=&lt;length&gt;&lt;CR&gt;<byte value="xd"/>
&lt;length&gt;  length of the TPDU in octets. After the module&apos;s &quot;&gt; &quot; prompt, enter the PDU; &lt;ctrl-Z&gt; sends it, &lt;ESC&gt; cancels<byte value="xd"/>
<byte value="xd"/>
Response when sent:<byte value="xd"/>
+CMGS: &lt;mr&gt;<byte value="xd"/>
OK<byte value="xd"/>
On error:<byte value="xd"/>
+CMS ERROR: &lt;err&gt;</translation>
    </message>
</context>
<context>
    <name>ModemMonitor</name>
    <message>
        <source>未注册，没有在找网络</source>
        <translation>not registered, not searching</translation>
    </message>
    <message>
        <source>已注册本地网络</source>
        <translation>registered, home network</translation>
    </message>
    <message>
        <source>正在找网络</source>
        <translation>searching</translation>
    </message>
    <message>
        <source>注册被拒绝</source>
        <translation>registration denied</translation>
    </message>
    <message>
        <source>已注册，漫游</source>
        <translation>registered, roaming</translation>
    </message>
    <message>
        <source>状态不明（%1）</source>
        <translation>unknown (%1)</translation>
    </message>
    <message>
        <source>连接 %1 </source>
        <translation>#%1 </translation>
    </message>
    <message>
        <source>来电</source>
        <translation>Incoming call</translation>
    </message>
    <message>
        <source>来电号码 %1</source>
        <translation>Caller %1</translation>
    </message>
    <message>
        <source>新短信，存在 %1 第 %2 条</source>
        <translation>New message, %1 index %2</translation>
    </message>
    <message>
        <source>收到短信</source>
        <translation>Message received</translation>
    </message>
    <message>
        <source>网络时间 %1</source>
        <translation>Network time %1</translation>
    </message>
    <message>
        <source>网络时区 UTC%1</source>
        <translation>Network time zone UTC%1</translation>
    </message>
    <message>
        <source>通话结束</source>
        <translation>Call ended</translation>
    </message>
    <message>
        <source>连接已建立</source>
        <translation>Link opened</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>Link failed</translation>
    </message>
    <message>
        <source>连接已断开</source>
        <translation>Link closed</translation>
    </message>
    <message>
        <source>移动场景已断开</source>
        <translation>PDP context deactivated</translation>
    </message>
    <message>
        <source>SIM 卡 %1</source>
        <translation>SIM %1</translation>
    </message>
    <message>
        <source>可以打电话了</source>
        <translation>Call ready</translation>
    </message>
    <message>
        <source>可以收发短信了</source>
        <translation>SMS ready</translation>
    </message>
    <message>
        <source>模块已启动</source>
        <translation>Modem started</translation>
    </message>
    <message>
        <source>模块关机</source>
        <translation>Modem powered down</translation>
    </message>
    <message>
        <source>网络：%1</source>
        <translation>Network: %1</translation>
    </message>
    <message>
        <source>GPRS：%1</source>
        <translation>GPRS: %1</translation>
    </message>
</context>
<context>
    <name>NetTab</name>
    <message>
        <source>TCP服务器</source>
        <translation>TCP server</translation>
    </message>
    <message>
        <source>网络配置</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>本机IP地址:</source>
        <translation>Local IP:</translation>
    </message>
    <message>
        <source>仅供参考的本机IP地址。若使用路由器，则此IP为本机内网IP。</source>
        <translation>This computer&apos;s IP address, for reference. Behind a router it is the address in the local network.</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>最大连接数:</source>
        <translation>Max clients:</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>网络辅助</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>16进制接收显示</source>
        <translation>Hex display</translation>
    </message>
    <message>
        <source>16进制发送</source>
        <translation>Hex send</translation>
    </message>
    <message>
        <source>发送完自动清空</source>
        <translation>Clear after send</translation>
    </message>
    <message>
        <source>清除接收区</source>
        <translation>Clear receive</translation>
    </message>
    <message>
        <source>清除发送区</source>
        <translation>Clear send</translation>
    </message>
    <message>
        <source>消息区</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>发送区</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>连接对象:</source>
        <translation>Send to:</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>TCP客户端</source>
        <translation>TCP client</translation>
    </message>
    <message>
        <source>服务器IP地址:</source>
        <translation>Server IP:</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>本地IP地址</source>
        <translation>Local IP</translation>
    </message>
    <message>
        <source>仅供参考的本机IP地址。若使用路由器，则此IP为本机内网IP。UDP模式不需要预先连接，因此此处无需设置IP地址。</source>
        <translation>This computer&apos;s IP address, for reference. Behind a router it is the address in the local network. UDP needs no connection, so no address is set here.</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>目标IP:端口</source>
        <translation>Target IP:port</translation>
    </message>
    <message>
        <source>选择对象:</source>
        <translation>Send to:</translation>
    </message>
    <message>
        <source>监听</source>
        <translation>Listen</translation>
    </message>
    <message>
        <source>广播</source>
        <translation>All clients</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;监听失败,原因:%1&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Cannot listen: %1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;监听成功&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Listening&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;停止监听成功&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Stopped listening&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;上线通知:[%1:%2]  %3&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Connected: [%1:%2]  %3&lt;/font&gt;</translation>
    </message>
    <message>
        <source>%1:%2</source>
        <translation>%1:%2</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;下线通知:[%1:%2]  %3&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Disconnected: [%1:%2]  %3&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Blue &quot;&gt;[%1:%2]  %3 HEX&lt;/font&gt;&lt;br&gt;%4</source>
        <translation>&lt;font color=&quot;Blue &quot;&gt;[%1:%2]  %3 HEX&lt;/font&gt;&lt;br&gt;%4</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Blue &quot;&gt;[%1:%2]  %3&lt;/font&gt;&lt;br&gt;%4</source>
        <translation>&lt;font color=&quot;Blue &quot;&gt;[%1:%2]  %3&lt;/font&gt;&lt;br&gt;%4</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;[%1] 已下线,发送对象改为广播&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;[%1] has disconnected; sending to all clients now&lt;/font&gt;</translation>
    </message>
    <message>
        <source>To [%1]</source>
        <translation>To [%1]</translation>
    </message>
    <message>
        <source>To 广播</source>
        <translation>To all</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %5 %1 HEX&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %5 %1 HEX&lt;/font&gt;&lt;br&gt;%2 </translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %5 %1&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %5 %1&lt;/font&gt;&lt;br&gt;%2 </translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;连接服务器成功&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Connected to the server&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;连接服务器失败&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Cannot connect to the server&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;断开连接成功&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Disconnected&lt;/font&gt;</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;连接服务器失败,原因:%1&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Cannot connect to the server: %1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Blue &quot;&gt;[%3:%4] %1 HEX&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation>&lt;font color=&quot;Blue &quot;&gt;[%3:%4] %1 HEX&lt;/font&gt;&lt;br&gt;%2 </translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Blue &quot;&gt;[%3:%4] %1&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation>&lt;font color=&quot;Blue &quot;&gt;[%3:%4] %1&lt;/font&gt;&lt;br&gt;%2 </translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %1 HEX&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %1 HEX&lt;/font&gt;&lt;br&gt;%2 </translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %1&lt;/font&gt;&lt;br&gt;%2 </source>
        <translation>&lt;font color=&quot;Green &quot;&gt;[%3:%4] %1&lt;/font&gt;&lt;br&gt;%2 </translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;打开端口成功&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Port open&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;打开端口失败&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Cannot open the port&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;断开端口成功&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Port closed&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;SteelBlue &quot;&gt;错误,原因:%1&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;SteelBlue &quot;&gt;Error: %1&lt;/font&gt;</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;Gray &quot;&gt;[%1 个数据报未显示]&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;Gray &quot;&gt;[%1 datagrams not shown]&lt;/font&gt;</translation>
    </message>
    <message>
        <source>[前 %1 字节未显示]</source>
        <translation>[%1 earlier bytes not shown]</translation>
    </message>
</context>
<context>
    <name>ParameterEditor</name>
    <message>
        <source>小端</source>
        <translation>Little endian</translation>
    </message>
    <message>
        <source>大端</source>
        <translation>Big endian</translation>
    </message>
    <message>
        <source>编辑参数</source>
        <translation>Edit parameters</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>%1 字节</source>
        <translation>%1-byte</translation>
    </message>
    <message>
        <source>帧头、编号和数值</source>
        <translation>Header, id and value</translation>
    </message>
    <message>
        <source>编号和数值</source>
        <translation>Id and value</translation>
    </message>
    <message>
        <source>帧头</source>
        <translation>Header</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>帧尾</source>
        <translation>Footer</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Checksum</translation>
    </message>
    <message>
        <source>校验范围</source>
        <translation>Covering</translation>
    </message>
    <message>
        <source>帧格式</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>每个数值发送为：帧头 编号 数值 校验 帧尾</source>
        <translation>Each value goes out as: header, id, value, checksum, footer</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>字节序</source>
        <translation>Byte order</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>步长</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>当前值</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>从参数文件读取定义</source>
        <translation>Read the definitions from a parameter file</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>把定义写到参数文件，可以分享</source>
        <translation>Write the definitions to a parameter file, to share them</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>帧头应是十六进制字节，如 03 FC</source>
        <translation>The header must be hex bytes, such as 03 FC</translation>
    </message>
    <message>
        <source>帧尾应是十六进制字节，如 FC 03</source>
        <translation>The footer must be hex bytes, such as FC 03</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>Row %1: %2</translation>
    </message>
    <message>
        <source>编号应是 0 到 4294967295 的整数</source>
        <translation>The id must be a whole number from 0 to 4294967295</translation>
    </message>
    <message>
        <source>请填写%1</source>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>%1应是一个数：%2</source>
        <translation>%1 must be a number: %2</translation>
    </message>
    <message>
        <source>还没有参数：点「添加」</source>
        <translation>No parameters yet: click “Add”</translation>
    </message>
    <message>
        <source>发送 %1 = %2：%3</source>
        <translation>Sends %1 = %2: %3</translation>
    </message>
    <message>
        <source>参数%1</source>
        <translation>Parameter%1</translation>
    </message>
    <message>
        <source>导入参数</source>
        <translation>Import parameters</translation>
    </message>
    <message>
        <source>参数文件(*.txt)</source>
        <translation>Parameter files (*.txt)</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>参数文件%1有误，没有导入：%2</source>
        <translation>The parameter file %1 is damaged and was not imported: %2</translation>
    </message>
    <message>
        <source>导出参数</source>
        <translation>Export parameters</translation>
    </message>
    <message>
        <source>参数未能导出：%1</source>
        <translation>The parameters could not be exported: %1</translation>
    </message>
</context>
<context>
    <name>ParameterFrame</name>
    <message>
        <source>帧头和帧尾最多各 %1 字节</source>
        <translation>The header and the footer take at most %1 bytes each</translation>
    </message>
    <message>
        <source>编号应占 0、1、2 或 4 字节</source>
        <translation>The id takes 0, 1, 2 or 4 bytes</translation>
    </message>
</context>
<context>
    <name>ParameterPanel</name>
    <message>
        <source>参数调节</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>还没有参数：点「编辑参数」添加</source>
        <translation>No parameters yet: add them with “Edit”</translation>
    </message>
    <message>
        <source>全部发送</source>
        <translation>Send all</translation>
    </message>
    <message>
        <source>把每个参数的当前值发给开发板</source>
        <translation>Send every parameter&apos;s current value to the board</translation>
    </message>
    <message>
        <source>编辑参数</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>添加、删除、修改参数和帧格式</source>
        <translation>Add, remove and change the parameters and their frame</translation>
    </message>
    <message>
        <source>参数文件%1有误，没有载入，文件保持原样：%2</source>
        <translation>The parameter file %1 is damaged and was not loaded; it is left as it is: %2</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>有误的参数文件%1未能改名，新的参数没有保存</source>
        <translation>The damaged parameter file %1 could not be renamed; the new parameters were not saved</translation>
    </message>
    <message>
        <source>原来有误的参数文件改名为%1</source>
        <translation>The damaged parameter file was renamed to %1</translation>
    </message>
    <message>
        <source>参数未能保存到%1：%2</source>
        <translation>The parameters could not be saved to %1: %2</translation>
    </message>
    <message>
        <source>编号 %1，%2，%3</source>
        <translation>id %1, %2, %3</translation>
    </message>
    <message>
        <source>小端</source>
        <translation>little endian</translation>
    </message>
    <message>
        <source>大端</source>
        <translation>big endian</translation>
    </message>
    <message>
        <source>已发送 %1 个参数</source>
        <translation>Sent %1 parameters</translation>
    </message>
    <message>
        <source>未发送：%1</source>
        <translation>Not sent: %1</translation>
    </message>
</context>
<context>
    <name>ParameterSender</name>
    <message>
        <source>没有可发送的连接</source>
        <translation>No link to send on</translation>
    </message>
</context>
<context>
    <name>ParameterSet</name>
    <message>
        <source>应是 名称=值：%1</source>
        <translation>Expected name=value: %1</translation>
    </message>
    <message>
        <source>不认识的项：%1（可用 %2）</source>
        <translation>Unknown item: %1 (known: %2)</translation>
    </message>
    <message>
        <source>%1 写了两次</source>
        <translation>%1 is given twice</translation>
    </message>
    <message>
        <source>header 应是成对的十六进制数字或 none</source>
        <translation>header must be pairs of hex digits or none</translation>
    </message>
    <message>
        <source>footer 应是成对的十六进制数字或 none</source>
        <translation>footer must be pairs of hex digits or none</translation>
    </message>
    <message>
        <source>idbytes 应是 0、1、2 或 4</source>
        <translation>idbytes must be 0, 1, 2 or 4</translation>
    </message>
    <message>
        <source>idorder 应是 le 或 be</source>
        <translation>idorder must be le or be</translation>
    </message>
    <message>
        <source>不认识的校验：%1</source>
        <translation>Unknown checksum: %1</translation>
    </message>
    <message>
        <source>covers 应是 all 或 body</source>
        <translation>covers must be all or body</translation>
    </message>
    <message>
        <source>缺少 %1=</source>
        <translation>%1= is missing</translation>
    </message>
    <message>
        <source>id 应是 0 到 4294967295 的整数</source>
        <translation>id must be a whole number from 0 to 4294967295</translation>
    </message>
    <message>
        <source>type 应是 int8 uint8 int16 uint16 int32 uint32 float 之一</source>
        <translation>type must be one of int8 uint8 int16 uint16 int32 uint32 float</translation>
    </message>
    <message>
        <source>order 应是 le 或 be</source>
        <translation>order must be le or be</translation>
    </message>
    <message>
        <source>%1 应是一个数：%2</source>
        <translation>%1 must be a number: %2</translation>
    </message>
    <message>
        <source>%1：编号 %2 超出帧里 %3 字节编号的范围</source>
        <translation>%1: id %2 does not fit the frame's %3-byte id</translation>
    </message>
    <message>
        <source>%1：编号 %2 已被另一个参数使用</source>
        <translation>%1: id %2 is already used by another parameter</translation>
    </message>
    <message>
        <source>最多 %1 个参数</source>
        <translation>At most %1 parameters</translation>
    </message>
    <message>
        <source>文件太大（最多 %1 字节）</source>
        <translation>The file is too large (at most %1 bytes)</translation>
    </message>
    <message>
        <source>frame 只能有一行（第 %1 行已经有了）</source>
        <translation>Only one frame line is allowed (line %1 has one already)</translation>
    </message>
    <message>
        <source>不认识的行：%1（可用 frame param）</source>
        <translation>Unknown line: %1 (known: frame param)</translation>
    </message>
</context>
<context>
    <name>ReceiveFileChoice</name>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>打开文件失败，是否重新选择文件</source>
        <translation>Cannot open the file. Choose another one?</translation>
    </message>
    <message>
        <source>文件非空，是否追加？（确定则追加,取消则覆盖）</source>
        <translation>The file is not empty. Append to it? (OK appends, Cancel overwrites)</translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>选择文件期间收到的数据过多，%1字节未能写入文件</source>
        <translation>Too much data arrived while the file was being chosen: %1 bytes were not written to it</translation>
    </message>
    <message>
        <source>写入文件失败，已停止接收到文件：%1（%2）</source>
        <translation>Writing to the file failed; receiving to file has stopped: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>ReceivedFile</name>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>录制文件已达到 %1 MiB 的上限</source>
        <translation>The recording reached its limit of %1 MiB</translation>
    </message>
</context>
<context>
    <name>RecordingReader</name>
    <message>
        <source>录制文件是空的</source>
        <translation>The recording is empty</translation>
    </message>
    <message>
        <source>这不是录制文件：文件开头不是 pcapng 文件头</source>
        <translation>This is not a recording: the file does not start with a pcapng header</translation>
    </message>
    <message>
        <source>录制文件在文件头中被截断</source>
        <translation>The recording is cut off inside its header</translation>
    </message>
    <message>
        <source>录制文件的格式版本不受支持</source>
        <translation>The recording&apos;s format version is not supported</translation>
    </message>
    <message>
        <source>录制文件里没有字节流：它的链路类型不是 USER0</source>
        <translation>The recording holds no byte stream: its link type is not USER0</translation>
    </message>
    <message>
        <source>文件在一条记录中间结束</source>
        <translation>the file ends in the middle of a record</translation>
    </message>
    <message>
        <source>块长度不合理</source>
        <translation>a block length that cannot be</translation>
    </message>
    <message>
        <source>块首尾的长度不一致</source>
        <translation>a block&apos;s two length fields differ</translation>
    </message>
    <message>
        <source>节头损坏</source>
        <translation>a damaged section header</translation>
    </message>
    <message>
        <source>接口块损坏</source>
        <translation>a damaged interface block</translation>
    </message>
    <message>
        <source>出现了不是字节流的接口</source>
        <translation>an interface that is not a byte stream</translation>
    </message>
    <message>
        <source>时间单位不受支持</source>
        <translation>an unsupported time resolution</translation>
    </message>
    <message>
        <source>记录所属的接口不存在</source>
        <translation>a record of an interface that does not exist</translation>
    </message>
    <message>
        <source>记录没有时间</source>
        <translation>a record without a time</translation>
    </message>
    <message>
        <source>记录长度不合理</source>
        <translation>a record length that cannot be</translation>
    </message>
    <message>
        <source>记录在录制时被截短</source>
        <translation>a record that was cut short when recorded</translation>
    </message>
    <message>
        <source>时间超出范围</source>
        <translation>a time out of range</translation>
    </message>
    <message>
        <source>时间倒退</source>
        <translation>the time goes backwards</translation>
    </message>
    <message>
        <source>时间跳变超过一天</source>
        <translation>the time jumps by more than a day</translation>
    </message>
    <message>
        <source>录制文件从字节 %1 起损坏（%2），之前没有可回放的记录</source>
        <translation>The recording is damaged from byte %1 on (%2); there is nothing to replay before it</translation>
    </message>
    <message>
        <source>录制文件从字节 %1 起损坏（%2），只回放之前的 %3 条记录</source>
        <translation>The recording is damaged from byte %1 on (%2); only the %3 records before it are replayed</translation>
    </message>
</context>
<context>
    <name>ReplayLink</name>
    <message>
        <source>回放 %1</source>
        <translation>Replay %1</translation>
    </message>
    <message>
        <source>无法打开录制文件：%1</source>
        <translation>Cannot open the recording: %1</translation>
    </message>
    <message>
        <source>回放时不发送数据</source>
        <translation>Nothing is sent while replaying</translation>
    </message>
</context>
<context>
    <name>SatellitePage</name>
    <message>
        <source>系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>可见</source>
        <translation>Seen</translation>
    </message>
    <message>
        <source>使用</source>
        <translation>Used</translation>
    </message>
    <message>
        <source>北斗</source>
        <translation>BeiDou</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>北</source>
        <translation>N</translation>
    </message>
    <message>
        <source>东</source>
        <translation>E</translation>
    </message>
    <message>
        <source>南</source>
        <translation>S</translation>
    </message>
    <message>
        <source>西</source>
        <translation>W</translation>
    </message>
</context>
<context>
    <name>ScopeExport</name>
    <message>
        <source>正在导出CSV……</source>
        <translation>Exporting CSV…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
</context>
<context>
    <name>SendSequence</name>
    <message>
        <source>文件太大（最多 %1 字节）</source>
        <translation>The file is too large (at most %1 bytes)</translation>
    </message>
    <message>
        <source>loop 只能有一行（第 %1 行已经有了）</source>
        <translation>Only one loop line is allowed (line %1 has one already)</translation>
    </message>
    <message>
        <source>应是 loop 次数（1 到 %1）或 loop forever</source>
        <translation>Expected loop COUNT (1 to %1) or loop forever</translation>
    </message>
    <message>
        <source>不认识的校验：%1（可用 sum8 xor8 crc8 crc16modbus crc16ccitt crc16xmodem crc32，可加 :le 或 :be）</source>
        <translation>Unknown checksum: %1 (known: sum8 xor8 crc8 crc16modbus crc16ccitt crc16xmodem crc32, optionally followed by :le or :be)</translation>
    </message>
    <message>
        <source>sendhex 后面应是成对的十六进制数字，最后可跟校验</source>
        <translation>sendhex takes pairs of hex digits, optionally followed by a checksum</translation>
    </message>
    <message>
        <source>应是 send &quot;文字&quot;，后面可跟校验</source>
        <translation>Expected send &quot;TEXT&quot;, optionally followed by a checksum</translation>
    </message>
    <message>
        <source>没有要发送的字节</source>
        <translation>Nothing to send</translation>
    </message>
    <message>
        <source>一步最多发送 %1 字节</source>
        <translation>A step sends at most %1 bytes</translation>
    </message>
    <message>
        <source>%1 的最后应是等待时间（如 500、500ms 或 2s，最多 24 小时）</source>
        <translation>%1 must end with the time to wait (such as 500, 500ms or 2s, at most 24 hours)</translation>
    </message>
    <message>
        <source>waithex 后面应是成对的十六进制数字，然后是等待时间</source>
        <translation>waithex takes pairs of hex digits, then the time to wait</translation>
    </message>
    <message>
        <source>应是 wait &quot;文字&quot; 时间</source>
        <translation>Expected wait &quot;TEXT&quot; TIME</translation>
    </message>
    <message>
        <source>等待的内容是空的</source>
        <translation>Nothing to wait for</translation>
    </message>
    <message>
        <source>等待的内容最多 %1 字节</source>
        <translation>A wait looks for at most %1 bytes</translation>
    </message>
    <message>
        <source>等待时间不能是 0</source>
        <translation>The time to wait cannot be 0</translation>
    </message>
    <message>
        <source>应是 pause 时间（如 200、200ms 或 2s，最多 24 小时）</source>
        <translation>Expected pause TIME (such as 200, 200ms or 2s, at most 24 hours)</translation>
    </message>
    <message>
        <source>不认识的步骤：%1（可用 send sendhex wait waithex pause loop）</source>
        <translation>Unknown step: %1 (known: send sendhex wait waithex pause loop)</translation>
    </message>
    <message>
        <source>最多 %1 步</source>
        <translation>At most %1 steps</translation>
    </message>
    <message>
        <source>文件里没有步骤</source>
        <translation>The file holds no steps</translation>
    </message>
</context>
<context>
    <name>SequenceRunner</name>
    <message>
        <source>已停止，停在%1</source>
        <translation>Stopped at %1</translation>
    </message>
    <message>
        <source>%1 内没有等到回复，停在%2</source>
        <translation>No reply within %1; stopped at %2</translation>
    </message>
    <message>
        <source>发送失败（%1），停在%2</source>
        <translation>Sending failed (%1); stopped at %2</translation>
    </message>
    <message>
        <source>发送序列完成（%1 遍）</source>
        <translation>Send sequence done (%1 passes)</translation>
    </message>
    <message>
        <source>第 %1 步（第 %2 行）：%3</source>
        <translation>step %1 (line %2): %3</translation>
    </message>
    <message>
        <source>第 %1 步：%2</source>
        <translation>step %1: %2</translation>
    </message>
    <message>
        <source>第 %1 遍的%2</source>
        <translation>pass %1, %2</translation>
    </message>
</context>
<context>
    <name>SerialLink</name>
    <message>
        <source>串口未打开</source>
        <translation>The serial port is not open</translation>
    </message>
</context>
<context>
    <name>SequencePage</name>
    <message>
        <source>第 %1 遍，第 %2 步：%3</source>
        <translation>Pass %1, step %2: %3</translation>
    </message>
    <message>
        <source>出错啦！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>发送序列有误，没有运行：%1</source>
        <translation>The sequence was not run: %1</translation>
    </message>
    <message>
        <source>发送序列里没有步骤</source>
        <translation>The sequence has no steps</translation>
    </message>
    <message>
        <source>运行中</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>发送序列：%1</source>
        <translation>Sequence: %1</translation>
    </message>
    <message>
        <source>发送序列 (*.txt)</source>
        <translation>Send sequences (*.txt)</translation>
    </message>
    <message>
        <source>打开发送序列</source>
        <translation>Open a send sequence</translation>
    </message>
    <message>
        <source>不能打开发送序列 %1：%2</source>
        <translation>Cannot open the sequence %1: %2</translation>
    </message>
    <message>
        <source>已打开 %1</source>
        <translation>Opened %1</translation>
    </message>
    <message>
        <source>发送序列有误，没有保存：%1</source>
        <translation>The sequence was not saved: %1</translation>
    </message>
    <message>
        <source>保存发送序列</source>
        <translation>Save the send sequence</translation>
    </message>
    <message>
        <source>不能保存发送序列 %1：%2</source>
        <translation>Cannot save the sequence %1: %2</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
</context>
<context>
    <name>SerialPanel</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>奇校验</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>偶校验</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>出错啦！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>打开端口失败，可能的原因：
1.端口不存在;
2.端口被占用;
3.端口已卸载</source>
        <translation>Cannot open the port. Possible reasons:
1. the port does not exist;
2. the port is in use;
3. the port was removed</translation>
    </message>
    <message>
        <source>打开端口失败：
端口不存在;</source>
        <translation>Cannot open the port:
the port does not exist</translation>
    </message>
    <message>
        <source>端口已卸载！</source>
        <translation>The port was removed!</translation>
    </message>
    <message>
        <source>%1 已不是原来的设备，不自动重连</source>
        <translation>%1 is another device now; not reconnecting</translation>
    </message>
    <message>
        <source>%1 是同型号但序列号不同的另一个适配器，不自动重连</source>
        <translation>%1 is another adapter of the same model (another serial number); not reconnecting</translation>
    </message>
    <message>
        <source>%1 同型号但插在另一个USB口，无法确认是原来的适配器，不自动重连</source>
        <translation>%1 is the same model in another USB socket and cannot be told from another adapter; not reconnecting</translation>
    </message>
    <message>
        <source>串口已自动重连：%1</source>
        <translation>Port reconnected: %1</translation>
    </message>
</context>
<context>
    <name>TcpConnectLink</name>
    <message>
        <source>连接超时</source>
        <translation>The connection timed out</translation>
    </message>
    <message>
        <source>服务器断开了连接</source>
        <translation>The server closed the connection</translation>
    </message>
    <message>
        <source>未连接到服务器</source>
        <translation>Not connected to the server</translation>
    </message>
</context>
<context>
    <name>TcpListenLink</name>
    <message>
        <source>TCP服务器 :%1</source>
        <translation>TCP server :%1</translation>
    </message>
    <message>
        <source>对方断开了连接</source>
        <translation>The board closed the connection</translation>
    </message>
    <message>
        <source>没有连接的设备</source>
        <translation>No board is connected</translation>
    </message>
</context>
<context>
    <name>TerminalTab</name>
    <message>
        <source>数据来源</source>
        <translation>Data source</translation>
    </message>
    <message>
        <source>数据来源：%1</source>
        <translation>Source: %1</translation>
    </message>
    <message>
        <source>串口、TCP、UDP或回放录制文件；录制收到的数据</source>
        <translation>Serial port, TCP, UDP or a recording played back; record what arrives</translation>
    </message>
    <message>
        <source>串口配置</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>波特率:</source>
        <translation>Baud:</translation>
    </message>
    <message>
        <source>数据位:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>校验:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>停止位:</source>
        <translation>Stop:</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>断开不提示出错</source>
        <translation>Silent unplug</translation>
    </message>
    <message>
        <source>出错重连</source>
        <translation>Reconnect</translation>
    </message>
    <message>
        <source>串口辅助</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>16进制显示</source>
        <translation>Hex display</translation>
    </message>
    <message>
        <source>接收数据到文件:</source>
        <translation>Receive to file:</translation>
    </message>
    <message>
        <source>回显</source>
        <translation>Echo</translation>
    </message>
    <message>
        <source>发送的内容都在接收区显示</source>
        <translation>Sent data is shown in the receive area</translation>
    </message>
    <message>
        <source>发送完自动清空</source>
        <translation>Clear after send</translation>
    </message>
    <message>
        <source>输入内容都直接发送出去</source>
        <translation>Everything typed is sent as it is</translation>
    </message>
    <message>
        <source>发送新行</source>
        <translation>Send newline</translation>
    </message>
    <message>
        <source>接收回发</source>
        <translation>Loop back</translation>
    </message>
    <message>
        <source>清接收区</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>清空统计</source>
        <translation>Clear counts</translation>
    </message>
    <message>
        <source>接收区</source>
        <translation>Receive</translation>
    </message>
    <message>
        <source>单项发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>16进制发送</source>
        <translation>Hex send</translation>
    </message>
    <message>
        <source>例如输入1A，则发送的数据为0x1A</source>
        <translation>For example, 1A sends the byte 0x1A</translation>
    </message>
    <message>
        <source>定时发送</source>
        <translation>Repeat every</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>清空发送区</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>多项发送</source>
        <translation>Multi send</translation>
    </message>
    <message>
        <source>循环发送</source>
        <translation>Cycle send</translation>
    </message>
    <message>
        <source>hex</source>
        <translation>hex</translation>
    </message>
    <message>
        <source>发送文件</source>
        <translation>Send file</translation>
    </message>
    <message>
        <source>小提示</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>1.每次发送字节数设为0时表示连续发送整个文件。
2.发送间隔时间设为0时表示连续发送整个文件。
3.支持回显功能。
</source>
        <translation>1. Bytes per send 0: the whole file at once.
2. Interval 0: the whole file at once.
3. Echo shows what is sent.
</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>每次发送字节数：</source>
        <translation>Bytes per send:</translation>
    </message>
    <message>
        <source>值为0表示一次发送整个文件。</source>
        <translation>0 sends the whole file at once.</translation>
    </message>
    <message>
        <source>发送间隔时间(ms)：</source>
        <translation>Interval (ms):</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>正在发送文件（已发送%1/%2字节），请等待发送结束，或关闭串口结束发送。</source>
        <translation>A file is being sent (%1/%2 bytes sent). Wait until it is done, or close the port to stop it.</translation>
    </message>
    <message>
        <source>文件不存在，取消发送</source>
        <translation>The file does not exist; nothing sent</translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>文件不存在，是否重新选择文件</source>
        <translation>The file does not exist. Choose another one?</translation>
    </message>
    <message>
        <source>打开文件失败，取消发送</source>
        <translation>Cannot open the file; nothing sent</translation>
    </message>
    <message>
        <source>文件为空，取消发送</source>
        <translation>The file is empty; nothing sent</translation>
    </message>
    <message>
        <source>正在发送：%1/%2字节</source>
        <translation>Sending: %1/%2 bytes</translation>
    </message>
    <message>
        <source>发送完毕：%1/%2字节</source>
        <translation>Sent: %1/%2 bytes</translation>
    </message>
    <message>
        <source>发送中止：%1/%2字节</source>
        <translation>Stopped: %1/%2 bytes</translation>
    </message>
    <message>
        <source>接收区：共接收%1字节，速度%2字节/秒。共发送%3字节。</source>
        <translation>Received %1 bytes, %2 bytes/s. Sent %3 bytes.</translation>
    </message>
    <message>
        <source>待发送%1字节，跳过%2次。</source>
        <translation>%1 bytes waiting to be sent, %2 sends skipped.</translation>
    </message>
    <message>
        <source>校验和：</source>
        <translation>Checksum:</translation>
    </message>
    <message>
        <source>发送时在数据后面加上的校验和；“发送新行”的回车换行加在校验和之后</source>
        <translation>A checksum appended to what is sent; “Send new line” puts its CR LF after it</translation>
    </message>
    <message>
        <source>校验和的字节顺序：小端为低字节在前，大端为高字节在前</source>
        <translation>Byte order of the checksum: LE sends the low byte first, BE the high byte first</translation>
    </message>
    <message>
        <source>发送序列</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>循环</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>运行几遍；0 表示一直运行到点“停止”</source>
        <translation>How many passes; 0 runs until Stop is clicked</translation>
    </message>
    <message>
        <source>不停</source>
        <translation>until stopped</translation>
    </message>
    <message>
        <source> 遍</source>
        <translation>×</translation>
    </message>
    <message>
        <source>打开…</source>
        <translation>Open…</translation>
    </message>
    <message>
        <source>保存…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>原始数据：收到什么显示什么；按帧显示：每帧一行，带时间、十六进制和文字</source>
        <translation>Raw data: shown as it comes; Framed: one line per frame with its time, hex and text</translation>
    </message>
    <message>
        <source>原始数据</source>
        <translation>Raw data</translation>
    </message>
    <message>
        <source>按帧显示</source>
        <translation>Framed</translation>
    </message>
    <message>
        <source>分帧设置…</source>
        <translation>Framing…</translation>
    </message>
    <message>
        <source>第 %1 遍，第 %2 步：%3</source>
        <translation>Pass %1, step %2: %3</translation>
    </message>
    <message>
        <source>读两个保持寄存器，等从机回答</source>
        <translation>Read two holding registers, wait for the answer</translation>
    </message>
    <message>
        <source>%1帧，垃圾%2字节</source>
        <translation>%1 frames, %2 bytes of garbage</translation>
    </message>
    <message>
        <source>没有打开的连接</source>
        <translation>Nothing is open to send to</translation>
    </message>
    <message>
        <source>出错啦！</source>
        <translation>Error!</translation>
    </message>
    <message>
        <source>发送序列有误，没有运行：%1</source>
        <translation>The sequence was not run: %1</translation>
    </message>
    <message>
        <source>发送序列里没有步骤</source>
        <translation>The sequence has no steps</translation>
    </message>
    <message>
        <source>运行中</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>发送序列：%1</source>
        <translation>Sequence: %1</translation>
    </message>
    <message>
        <source>打开发送序列</source>
        <translation>Open a send sequence</translation>
    </message>
    <message>
        <source>发送序列 (*.txt)</source>
        <translation>Send sequences (*.txt)</translation>
    </message>
    <message>
        <source>不能打开发送序列 %1：%2</source>
        <translation>Cannot open the sequence %1: %2</translation>
    </message>
    <message>
        <source>已打开 %1</source>
        <translation>Opened %1</translation>
    </message>
    <message>
        <source>发送序列有误，没有保存：%1</source>
        <translation>The sequence was not saved: %1</translation>
    </message>
    <message>
        <source>保存发送序列</source>
        <translation>Save the send sequence</translation>
    </message>
    <message>
        <source>不能保存发送序列 %1：%2</source>
        <translation>Cannot save the sequence %1: %2</translation>
    </message>
    <message>
        <source>已保存 %1</source>
        <translation>Saved %1</translation>
    </message>
</context>
<context>
    <name>TuneParameter</name>
    <message>
        <source>参数没有名称</source>
        <translation>The parameter has no name</translation>
    </message>
    <message>
        <source>参数名最长 %1 个字符</source>
        <translation>A parameter name has at most %1 characters</translation>
    </message>
    <message>
        <source>%1：最小值应不大于最大值</source>
        <translation>%1: the minimum must not be above the maximum</translation>
    </message>
    <message>
        <source>%1：范围超出 %2 能表示的 %3 到 %4</source>
        <translation>%1: the range goes beyond what %2 holds, %3 to %4</translation>
    </message>
    <message>
        <source>%1：整数类型的最小值和最大值应是整数</source>
        <translation>%1: an integer type needs a whole minimum and maximum</translation>
    </message>
    <message>
        <source>%1：步长应大于 0（整数类型为整数）</source>
        <translation>%1: the step must be above 0 (and whole for an integer type)</translation>
    </message>
    <message>
        <source>%1：整数类型的当前值应是整数</source>
        <translation>%1: an integer type needs a whole value</translation>
    </message>
    <message>
        <source>%1：当前值 %2 不在范围 %3 到 %4 内</source>
        <translation>%1: the value %2 is outside the range %3 to %4</translation>
    </message>
</context>
<context>
    <name>TuneText</name>
    <message>
        <source>无法打开文件：%1</source>
        <translation>Cannot open the file: %1</translation>
    </message>
    <message>
        <source>文件太大（%1 字节，最多 %2 字节）</source>
        <translation>The file is too large (%1 bytes, at most %2 bytes)</translation>
    </message>
    <message>
        <source>读取文件失败：%1</source>
        <translation>Reading the file failed: %1</translation>
    </message>
    <message>
        <source>无法写入文件：%1</source>
        <translation>Cannot write the file: %1</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>不是 UTF-8 文本</source>
        <translation>not UTF-8 text</translation>
    </message>
    <message>
        <source>第一行应是 &quot;%1 %2&quot;</source>
        <translation>The first line must be &quot;%1 %2&quot;</translation>
    </message>
    <message>
        <source>文件格式版本 %1 不受支持（本程序读版本 %2）</source>
        <translation>File format version %1 is not supported (this program reads version %2)</translation>
    </message>
    <message>
        <source>引号没有闭合</source>
        <translation>a quote is not closed</translation>
    </message>
    <message>
        <source>文字应写在双引号里：%1</source>
        <translation>text goes in double quotes: %1</translation>
    </message>
    <message>
        <source>双引号在文字中要写成 \&quot;</source>
        <translation>a double quote inside text is written \&quot;</translation>
    </message>
    <message>
        <source>文字以单独的 \ 结束</source>
        <translation>the text ends in a lone \</translation>
    </message>
    <message>
        <source>\x 后面应是两位十六进制数字</source>
        <translation>\x must be followed by two hex digits</translation>
    </message>
    <message>
        <source>未知的转义 \%1（可用 \r \n \t \&quot; \\ \xNN）</source>
        <translation>unknown escape \%1 (known: \r \n \t \&quot; \\ \xNN)</translation>
    </message>
    <message>
        <source>名称应写在双引号里：%1</source>
        <translation>a name goes in double quotes: %1</translation>
    </message>
    <message>
        <source>名称中只能用 \&quot; 和 \\ 两种转义</source>
        <translation>a name knows only the escapes \&quot; and \\</translation>
    </message>
    <message>
        <source>名称中有控制字符</source>
        <translation>the name holds a control character</translation>
    </message>
</context>
<context>
    <name>TutorialTab</name>
    <message>
        <source>index.html</source>
        <extracomment>File name of the built-in tutorial page in this language (in src/update/tutorial)</extracomment>
        <translation>index.en.html</translation>
    </message>
</context>
<context>
    <name>UdpLink</name>
    <message>
        <source>UDP端口未打开</source>
        <translation>The UDP port is not open</translation>
    </message>
    <message>
        <source>还没有收到过数据报，不知道发给谁</source>
        <translation>No datagram has come in yet, so there is nobody to send to</translation>
    </message>
</context>
</TS>
