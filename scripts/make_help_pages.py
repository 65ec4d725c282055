#!/usr/bin/env python3
"""Writes the property sheets' help pages editor/help/Doc/cn_help/TabSheetNN.html.

Each page names its control in Chinese and English, says what the control does on the panel and
lists the fields of its sheet with both captions (from the shipped language file) and, for the
fields many sheets share, what the field means. Run from the repository root after a change of
the texts below, of the sheets' key lists or of the language file; the pages are kept in git.
"""
import collections
import html
import os
import re
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "editor", "help", "Doc", "cn_help")

# What each control does on the panel, by page: (Chinese, English).
ABOUT = {
    "TabSheet1": ("按变量的值显示图标库中的一个图标：值在最小值与最大值之间时，图标号按比例取在两端图标之间；超出范围时不显示。",
                  "Shows one icon of an icon library chosen by the variable's value: between the minimum and the maximum the icon number is taken in proportion between the two end icons; outside that range nothing is shown."),
    "TabSheet2": ("触控控件：在屏上划出一块按压区域。按下时可显示按钮效果，松开后可切换页面、写变量或返回键值，并可把数据自动上传给主机。",
                  "A touch control: an area of the screen that reacts to a press. A press can show a button effect; the release can switch the page, write a variable or return a key value, and the data can be uploaded to the host automatically."),
    "TabSheet3": ("变量数据录入：按下后弹出数字键盘，用户输入的数值写入变量地址，可限定最小值和最大值，并可选择整数位、小数位及显示方式。",
                  "Variable data entry: a press opens a numeric keyboard; the number the user types is written to the variable address, limited to the minimum and maximum, with the chosen integer and decimal digits and display."),
    "TabSheet4": ("文本显示：把变量存储区从变量地址开始的文字按所选字库、颜色和编码显示在文本框内。新控件的颜色、字库和字体大小都为0，需设定后才能看到文字。",
                  "Text display: shows the text held in variable memory from the variable address, in the chosen font, colour and encoding, inside the text box. A new control has colour, font and font size 0: set them to see the text."),
    "TabSheet5": ("动画图标：变量等于开始值时，依次播放首图标到末图标；等于停止值时显示停止图标。",
                  "Animated icon: while the variable equals the start value the icons from the first to the last are shown in turn; while it equals the stop value the stop icon is shown."),
    "TabSheet6": ("滑动刻度指示：滑块图标的位置跟随变量的值，在起始刻度与终止刻度之间移动。",
                  "Slider scale: a slider icon whose position follows the variable between the start and the end of the scale."),
    "TabSheet7": ("艺术字变量显示：用图标库中一组数字图标（0到9依次排列）画出变量的数值。",
                  "Art digits: draws the variable's number with one icon per character, taken from a row of digit icons 0 to 9 in an icon library."),
    "TabSheet8": ("图片动画：按固定的节拍依次播放一串页面图片。",
                   "Picture animation: plays a run of page pictures one after the other at a fixed pace."),
    "TabSheet9": ("图标旋转指示：按变量的值把图标绕旋转中心转到起始角度与终止角度之间的相应角度，可用作指针。",
                  "Rotating icon: turns an icon about its centre to the angle between the start and end angles that matches the variable, for example as a needle."),
    "TabSheet10": ("数据变量显示：把变量地址处的整数或小数按设定的位数、字体、颜色和对齐方式显示出来。新控件的颜色、字体大小和整数位数都为0，需设定后才显示数字。",
                   "Data variable display: shows the integer or decimal number at the variable address with the set digits, font, colour and alignment. A new control has colour, font size and integer digits 0: set them to see the number."),
    "TabSheet11": ("RTC显示：按日期格式把面板时钟显示为文字（如 Y-M-D H:Q:S W）。",
                   "RTC display: shows the panel clock as text by the date format (for example Y-M-D H:Q:S W)."),
    "TabSheet12": ("表盘时钟：用时针、分针、秒针图标在表盘上显示面板时间。",
                   "Dial clock: shows the panel time on a dial with hour, minute and second hand icons."),
    "TabSheet13": ("曲线显示：把数据源通道中的数据画成实时曲线，可设纵轴放大倍数、横轴间隔、颜色和线型。",
                   "Curve display: draws the data of a source channel as a live curve, with vertical scale, horizontal interval, colour and line style."),
    "TabSheet14": ("基本图形：按变量区中的命令画线、矩形、圆等基本图形。",
                   "Basic graphics: draws lines, rectangles, circles and other shapes from the commands held in variable memory."),
    "TabSheet15": ("列表显示：把变量区中的表格数据按行列显示，可设行数、列数、行高、边框和首行首列的显示。",
                   "List display: shows table data from variable memory in rows and columns, with row and column counts, row height, border and the first row and column."),
    "TabSheet16": ("位变量图标：按变量中所选位的状态显示不同的图标，可设移动方式。",
                   "Bit variable icon: shows different icons by the state of the chosen bits of a variable, optionally moving."),
    "TabSheet17": ("弹出菜单：按下后在菜单区域弹出一块菜单图片，按中的菜单项把对应的返回值写入变量。",
                   "Pop-up menu: a press shows a menu picture in the menu area; the item pressed writes its return value to the variable."),
    "TabSheet18": ("增量调节：每按一次把变量加或减一个调节步长，超出范围时按逾限处理方式循环或停在边界，可长按连续调节。",
                   "Increment adjust: each press adds or subtracts one step to the variable; past the range it wraps or stops by the limit handling; a long press repeats."),
    "TabSheet19": ("拖动调节：在区域内拖动时，按手指位置在起始返回值与终止返回值之间计算出变量的值。",
                   "Drag adjust: dragging in the area sets the variable to the value between the start and end return values that matches the finger's position."),
    "TabSheet20": ("RTC设置：按下后在键盘位置画出键盘（取自键盘页面图片中的区域），在显示位置按字体大小和颜色显示正在输入的日期时间和光标，确认后设定面板时钟。",
                   "RTC setting: a press draws a keyboard (an area cut from a keyboard page's picture) at the keyboard position and shows the date and time being typed, with a cursor, at the display position in the set font size and colours; confirming sets the panel clock."),
    "TabSheet21": ("按键值返回：按下时把设定的键值写入变量地址或发给主机，可模拟键盘上的一个键。",
                   "Key value return: a press writes the set key value to the variable address or sends it to the host, like one key of a keyboard."),
    "TabSheet22": ("ASCII录入：弹出字母数字键盘，把输入的ASCII文字写入变量地址。",
                   "ASCII entry: opens a letter and digit keyboard and writes the ASCII text entered to the variable address."),
    "TabSheet23": ("GBK录入：弹出汉字输入键盘（拼音），把输入的GBK文字写入变量地址。",
                   "GBK entry: opens a Chinese (pinyin) keyboard and writes the GBK text entered to the variable address."),
    "TabSheet24": ("参数配置：一个按键，按下时把它带的一组参数交给面板：参数种类（硬件参数或IO参数）、模式号0到7和最多14字节的数据包。",
                   "Parameters: a key that hands the panel the parameter set it carries on a press: the parameter kind (hardware or IO parameters), a mode 0 to 7 and a data pack of up to 14 bytes."),
    "TabSheet25": ("二维码：把变量地址处的文字编成二维码显示，像素点大小可设。",
                   "QR code: shows the text at the variable address as a QR code, with a chosen size of each dot."),
    "TabSheet26": ("滚动文本：把变量区中的文字在文本框内按滚屏模式和间距滚动显示。",
                   "Scrolling text: scrolls the text held in variable memory through the text box by the scroll mode and spacing."),
    "TabSheet27": ("转动调节：在圆环区域内转动手指，按角度计算出变量的值。",
                   "Rotary adjust: turning a finger within the ring area sets the variable from the angle."),
    "TabSheet28": ("按压返回：在第一次按压、持续按压和松开时分别返回设定的数据。",
                   "Press return: returns the set data on the first press, while the press lasts and on the release."),
    "TabSheet29": ("计时计数：按设定的精度计时或计数，把结果写入变量地址，由状态地址控制开始和停止。",
                   "Timer count: times or counts at the set precision and writes the result to the variable address; the state address starts and stops it."),
    "TabSheet30": ("文件列表显示：列出面板存储中的文件名，可滚动并选择。",
                   "File list display: lists the file names of the panel's storage, scrollable and selectable."),
    "TabSheet31": ("列表选择：覆盖在页面上文件列表（歌曲、用户数据文件或存储卡文件）上的触控区域：按下的那一行（加上偏移量，小于总行数时）写入当前选择行变量。",
                   "List select: a touch area over a file list shown on the page (songs, user data files or files of the memory card): the row pressed, plus the list offset, is written to the current-row variable when it is below the total."),
    "TabSheet32": ("MP3播放器：一个触控控件覆盖页面上的八个按键区域：播放、暂停、停止、下一首、上一首、最前、最后和静音；当前歌曲号和歌曲总数保存在两个变量中。",
                   "MP3 player: one touch control covering eight key areas of a page: play, pause, stop, next, previous, first, last and mute; the current song number and the number of songs are kept in two variables."),
    "TabSheet33": ("滚动选择：上下滑动的选择轮，停下时中间一格的值写入变量；各行字体大小可设。",
                   "Scroll select: a wheel moved up and down; where it stops the middle row's value is written to the variable. The font size of each row can be set."),
    "TabSheet34": ("16进制显示：把变量地址处的字节按十六进制显示。",
                   "Hex display: shows the bytes at the variable address in hexadecimal."),
    "TabSheet35": ("文件操作：一个按键，对当前文件（其编号在变量中）进行一种操作：拷贝到存储卡、拷贝到内部闪存（nand）、删除该文件或删除整个目录。模拟器不执行此操作，只有面板执行。",
                   "File operation: a key that applies one operation to the current file, whose number a variable holds: copy it to the memory card, copy it to the internal flash (nand), delete it, or delete a whole folder. The emulator does not carry it out; only the panel does."),
    "TabSheet36": ("多图标滑动：一组图标可左右或上下滑动，滑到的图标号写入变量。",
                   "Multi-icon slider: a row of icons that slides sideways or up and down; the icon slid to is written to the variable."),
    "TabSheet37": ("按键测试：一个按键值返回键，按下和松开各有自己的键值和变量地址，并可在按下和弹起时分别通过Modbus写出。",
                   "Key test: a key value return key with a key value and variable address of its own for the press and for the release, and a Modbus write on the press and on the release."),
    "TabSheet38": ("TMemo控件：显示工程中的一个富文本文件。按“富文本设置”打开对话框，在其中编写并设置文字格式，保存到工程的Tarn_Res文件夹；总行数和当前行由变量给出，可滚动。",
                   "Memo control: shows a rich-text file of the project. \"富文本设置\" (rich text settings) opens the dialog in which the text is written, formatted and saved into the project's Tarn_Res folder; the total and current rows come from variables, so it can scroll."),
    "TabSheet39": ("全屏浮动：可在整个屏幕上浮动显示的控件，按下时可切换页面、写变量或执行函数。",
                   "Full-screen float: a control that floats over the whole screen; a press can switch the page, write a variable or run a function."),
    "TabSheet40": ("指示开关：按变量的位显示ON或OFF图标，按下时按位操作方式写0、写1或翻转。",
                   "Indicator switch: shows the ON or OFF icon by a bit of the variable; a press writes 0, writes 1 or toggles that bit."),
    "TabSheet41": ("倒计时显示：从变量给出的时间倒数，按设定的时间段格式显示。",
                   "Countdown display: counts down from the time the variable gives and shows it in the chosen format."),
    "TabSheet42": ("数学计算：按下时计算输入的表达式（四则混合运算，例如 M1201=M1202*100+40-M1203，M表示变量地址）并写回结果。",
                   "Math: a press evaluates the expression entered (the four operations, for example M1201=M1202*100+40-M1203, where M stands for a variable address) and writes the result."),
    "TabSheet43": ("音乐播放器：播放面板上的音乐文件，提供播放、暂停、上一首、下一首和静音等按键。",
                   "Music player: plays the panel's music files, with play, pause, previous, next and mute keys."),
    "TabSheet44": ("静态文本：在页面上显示一段固定的文字，所用字库和颜色可设。",
                   "Static text: shows a fixed text on the page, in the chosen font and colour."),
}

# What the fields many sheets share mean, by their Chinese caption (without a closing colon).
MEANING = {
    "名称定义": ("控件的名字，显示在画布上和控件列表中。", "The control's name, shown on the canvas and in the control list."),
    "变量地址(0x)": ("控件读写的变量存储地址（十六进制）。新控件为0000，几个控件共用一个地址时会互相影响。", "The variable memory address (hex) the control reads or writes. A new control has 0000; controls sharing an address affect each other."),
    "变量地址": ("控件读写的变量存储地址（十六进制）。", "The variable memory address (hex) the control reads or writes."),
    "地址(0x)": ("变量存储地址（十六进制）。", "A variable memory address (hex)."),
    "描述地址(0x)": ("描述指针：不为FFFF时，控件的参数另存一份在从该地址开始的变量中，主机写这些变量即可在运行中改变控件的位置、颜色、图标等。", "Description pointer: when not FFFF, the control keeps a copy of its parameters in the variables from this address, and the host changes its place, colours, icons and so on while it runs by writing them."),
    "描叙地址(0x)": ("描述指针：不为FFFF时，主机可向该地址处的描述块写入，在运行中改变控件的属性。", "Description pointer: when not FFFF, the host can write the description block at this address to change the control's properties while it runs."),
    "描叙指针(0x)": ("描述指针：不为FFFF时，主机可通过该地址处的描述块改变控件的属性。", "Description pointer: when not FFFF, the host can change the control's properties through the block at this address."),
    "描述指针(0x)": ("描述指针：不为FFFF时，主机可通过该地址处的描述块改变控件的属性。", "Description pointer: when not FFFF, the host can change the control's properties through the block at this address."),
    "指定": ("打开选择窗口（页面图片、区域或键值），选中的结果填入旁边的输入框。", "Opens a picker (page picture, area or key value); the choice is written into the field beside it."),
    "按钮效果": ("按下时显示的效果图片：某页面的同一区域，或图标库中的一个图标。", "The picture shown while the control is pressed: the same area of another page, or an icon of a library."),
    "无按钮效果": ("勾选后按下时不显示效果图片。", "When ticked no picture is shown on a press."),
    "使用图库": ("勾选后图片取自所选的图标库，而不是页面图片。", "When ticked the picture comes from the chosen icon library instead of a page picture."),
    "页面切换": ("松开后显示的页面。", "The page shown after the release."),
    "不进行页面切换": ("勾选后松开时不切换页面。", "When ticked the release switches no page."),
    "数据自动上传": ("勾选后变量改变时面板把新值发给主机。", "When ticked the panel sends the new value to the host when the variable changes."),
    "数据变量自动上传": ("勾选后变量改变时面板把新值发给主机。", "When ticked the panel sends the new value to the host when the variable changes."),
    "预览": ("勾选后画布上用所选图标显示该控件，便于排版。", "When ticked the canvas shows the control with the chosen icon, to help the layout."),
    "禁用": ("勾选后不使用这一项（存为-1）。", "When ticked this item is not used (stored as -1)."),
    "Modbus功能扩展": ("Modbus工程中，控件的值可通过Modbus从从站读写。", "In a Modbus project the control's value can be read from and written to a slave over Modbus."),
    "使用ModBus读写信息": ("勾选后按下面的站号、地址和指令通过Modbus读写。", "When ticked the value is read and written over Modbus with the station, address and commands below."),
    "站号": ("Modbus从站的站号。", "The Modbus slave's station number."),
    "从机号": ("Modbus从站的站号。", "The Modbus slave's station number."),
    "从站号": ("Modbus从站的站号。", "The Modbus slave's station number."),
    "自动刷新": ("勾选后按刷新时间定时读取。", "When ticked the value is read again at the refresh time."),
    "自动刷新时间": ("定时读取的间隔，单位毫秒。", "The interval of the timed reading, in milliseconds."),
    "BacNet协议": ("BACnet工程中，控件的值对应的BACnet对象。", "In a BACnet project, the BACnet object the control's value stands for."),
    "是否使用BacNet协议": ("勾选后控件的值通过BACnet读写。", "When ticked the control's value is read and written over BACnet."),
    "设备号": ("BACnet设备号。", "The BACnet device number."),
    "网络": ("BACnet网络号。", "The BACnet network number."),
    "对象类型": ("BACnet对象类型。", "The BACnet object type."),
    "对象ID": ("BACnet对象实例号。", "The BACnet object instance."),
    "时间": ("刷新时间。", "The refresh time."),
    "二次开发功能函数": ("按下时运行面板脚本中的一个函数。", "Runs a function of the panel script on a press."),
    "函数名称": ("要运行的脚本函数，列表来自工程的面板脚本。", "The script function to run; the list comes from the project's panel script."),
    "使用": ("勾选后启用这一功能。", "When ticked this function is used."),
    "操作指令": ("Modbus组中为读写所用的功能码（如读保存寄存器0x03）；BACnet组中为所选的点（对象）。", "In the Modbus group the function code of the read or write (for example 0x03 read holding registers); in the BACnet group the point (object) chosen."),
    "地址": ("Modbus组中为从站的寄存器地址（十六进制）；BACnet组中为刷新时间。", "In the Modbus group the slave's register address (hex); in the BACnet group the refresh time."),
    "文件名字": ("所用文件的名字。", "The name of the file used."),
    "图标文件": ("所用的图标库。", "The icon library used."),
    "图标库": ("所用的图标库。", "The icon library used."),
    "显示颜色": ("文字或数字的颜色（RGB565，十六进制）。新控件为0000（黑色），在深色页面上看不见。", "The colour of the text or number (RGB565, hex). A new control has 0000 (black), which does not show on a dark page."),
    "文本颜色": ("文字的颜色（RGB565，十六进制）。", "The colour of the text (RGB565, hex)."),
    "字体颜色": ("文字的颜色（RGB565，十六进制）。", "The colour of the text (RGB565, hex)."),
    "字体大小": ("字符的点阵大小。新控件为0，需设定后才能显示。", "The size of a character in dots. A new control has 0: set it to see anything."),
    "字库位置": ("所用字库的编号。", "The number of the font used."),
    "显示位置": ("文字或图标在页面上的起点坐标。", "Where the text or icon starts on the page."),
    "X方向点阵数": ("一个字符的宽度（点）。", "The width of one character (dots)."),
    "Y方向点阵数": ("一个字符的高度（点）。", "The height of one character (dots)."),
    "对齐方式": ("左对齐、右对齐或居中。", "Left, right or centred."),
    "整数位数": ("显示的整数位数。新控件为0，需设定后才显示数字。", "The digits before the point. A new control has 0: set it to see the number."),
    "小数位数": ("显示的小数位数。", "The digits after the point."),
    "变量类型": ("变量的长度和格式（整数、长整数、浮点数等）。", "The variable's size and format (integer, long, float and so on)."),
    "最小值": ("允许的最小值。", "The smallest value allowed."),
    "最大值": ("允许的最大值。", "The largest value allowed."),
    "长度": ("数据的长度（字节或字）。", "The length of the data (bytes or words)."),
    "文本长度": ("文字的最大长度（字节）。", "The largest length of the text (bytes)."),
    "编码方式": ("文字的编码（ASCII、GBK等）。", "The text's encoding (ASCII, GBK and so on)."),
    "键值(0x)": ("返回的键值（十六进制）。", "The key value returned (hex)."),
    "语音设置ID": ("按下时播放的语音号。", "The voice played on a press."),
    "按字节写变量": ("勾选后只写变量的一个字节。", "When ticked only one byte of the variable is written."),
    "写入高字节": ("写变量的高字节。", "Writes the variable's high byte."),
    "写入低字节": ("写变量的低字节。", "Writes the variable's low byte."),
    "位控制": ("勾选后只写变量的某一位。", "When ticked only one bit of the variable is written."),
    "写入位(0x)": ("写入的位号。", "The number of the bit written."),
    "相对地址": ("勾选后地址相对于描述块。", "When ticked the address is relative to the description block."),
    "显示模式": ("是否显示背景（透明或不透明）。", "Whether the background is shown (transparent or opaque)."),
    "键盘区域": ("键盘在键盘页面图片中的区域。", "The keyboard's area in the keyboard page picture."),
    "键盘设置": ("录入用的键盘。", "The keyboard used for the entry."),
    "键盘位置": ("键盘弹出时在屏上的位置。", "Where the keyboard shows on the screen."),
    "所在页面": ("键盘所在的页面。", "The page that holds the keyboard."),
    "键盘所在页面": ("键盘所在的页面。", "The page that holds the keyboard."),
    "按钮ID": ("按键的编号。", "The key's number."),
    "执行函数": ("按下时运行的脚本函数。", "The script function run on a press."),
    "设置": ("打开设置窗口。", "Opens the settings dialog."),
    "删除": ("删除所选项。", "Deletes the selected item."),
    "0x": ("十六进制数值。", "A hexadecimal value."),
}

PAGE_STYLE = """body { font-family: sans-serif; margin: 16px; }
h1 { font-size: 20px; }
h2 { font-size: 16px; margin-top: 18px; }
table { border-collapse: collapse; }
td, th { border: 1px solid #999; padding: 3px 6px; vertical-align: top; text-align: left; }
.en { color: #444; }"""


def expand(names):
    out = []
    for n in names.split(","):
        n = n.strip()
        if not n:
            continue
        m = re.match(r"^([A-Za-z_]+?)(\d+)-(\d+)$", n)
        if m:
            out += [m.group(1) + str(i) for i in range(int(m.group(2)), int(m.group(3)) + 1)]
        else:
            out.append(n)
    return out


def sheet_keys():
    src = open(os.path.join(ROOT, "editor", "mainwindow", "MainFormKeys.cpp"), encoding="utf-8").read()
    keys = collections.OrderedDict()
    for m in re.finditer(r'\{"(\w+)", K::Caption,\s*((?:"[^"]*"\s*)+)\}', src):
        names = "".join(re.findall(r'"([^"]*)"', m.group(2)))
        keys.setdefault(m.group(1), []).extend(expand(names))
    return keys


def texts():
    tree = ET.parse(os.path.join(ROOT, "editor", "lang", "Lang.xml"))
    out = {}
    for n in tree.iter("node"):
        if n.findtext("Belong") == "MainForm":
            out[n.get("name")] = ((n.findtext("Lang_cn") or "").strip(), (n.findtext("Lang_English") or "").strip())
    return out


def pages():
    src = open(os.path.join(ROOT, "editor", "help", "HelpButtons.cpp"), encoding="utf-8").read()
    out = collections.OrderedDict()
    for button, sheet, page in re.findall(r'\{"(Button\d+)", "(\w+)", "(\w+)\.html"\}', src):
        out.setdefault(page, []).append(sheet)
    return out


def esc(s):
    return html.escape(s, quote=False)


def field_rows(names, lang):
    rows, seen = [], set()
    for name in names:
        key = name.split("=")[-1]
        cn, en = lang.get(key, ("", ""))
        if not cn or (cn, en) in seen:
            continue
        seen.add((cn, en))
        plain = cn.rstrip("：: ")
        meaning = MEANING.get(plain) or MEANING.get(cn)
        group = key.startswith("GroupBox")
        rows.append((cn, en, meaning, group))
    return rows


def write_page(page, sheets, keys, lang):
    cn_title, en_title = lang.get(sheets[0], (sheets[0], sheets[0]))
    cn_about, en_about = ABOUT[page]
    body = [f"<h1>{esc(cn_title)} <span class=\"en\">{esc(en_title)}</span></h1>",
            f"<p>{esc(cn_about)}</p>", f"<p class=\"en\">{esc(en_about)}</p>"]
    for sheet in sheets:
        names = keys.get(sheet, [])[1:]
        if len(sheets) > 1:
            t_cn, t_en = lang.get(sheet, (sheet, sheet))
            body.append(f"<h2>{esc(t_cn)} <span class=\"en\">{esc(t_en)}</span></h2>")
        rows = field_rows(names, lang)
        if not rows:
            continue
        body.append("<h2>属性页各项 <span class=\"en\">Fields of the sheet</span></h2>")
        body.append("<table>\n<tr><th>中文</th><th>English</th><th>说明 / Meaning</th></tr>")
        for cn, en, meaning, group in rows:
            what = ""
            if meaning:
                what = f"{esc(meaning[0])}<br><span class=\"en\">{esc(meaning[1])}</span>"
            elif group:
                what = "一组相关的设置。<br><span class=\"en\">A group of related settings.</span>"
            body.append(f"<tr><td>{esc(cn)}</td><td>{esc(en)}</td><td>{what}</td></tr>")
        body.append("</table>")
    doc = ("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
           f"<title>{esc(cn_title)} - {esc(en_title)}</title>\n<style>\n{PAGE_STYLE}\n</style>\n</head>\n<body>\n"
           + "\n".join(body) + "\n</body>\n</html>\n")
    path = os.path.join(OUT, page + ".html")
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(doc)
    os.replace(tmp, path)


def main():
    os.makedirs(OUT, exist_ok=True)
    keys, lang = sheet_keys(), texts()
    for page, sheets in pages().items():
        write_page(page, sheets, keys, lang)


if __name__ == "__main__":
    main()
