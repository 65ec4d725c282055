// The key table of the main window: every caption, hint, menu caption and fixed list that takes
// its text from the language file, grouped by the part of the window it lies in. Names are those
// the window and its sheets give their widgets; "Name=Key" reads another key where one name
// stands for two texts on two sheets.
#include "editor/mainwindow/MainFormTexts.h"

namespace {

using K = TTextKind;

// MainFormTextTargets walks these rows from top to bottom and makes one target for each expanded
// name, with "MainForm-" put before its key. A sheet's Caption row can begin with the sheet's own
// name because Find also matches the container itself. Plain Label785 under TabSheet24 reads
// "MainForm-Label785", so the one under TabSheet3 is written "Label785=TabSheet3-Label785" and
// reads "MainForm-TabSheet3-Label785". Without that, both would show the same text. The string
// pieces of a row are joined by the language with nothing between them, so the comma at the end of
// each piece is what separates the names across the break.
const std::vector<TTextStep> kSteps = {
    {nullptr, K::Title, "tarnCaption"},
    {"TabSheet1", K::Caption,
     "TabSheet1,Edit68Label,Edit70Label,Edit76Label,CheckBox267,ComboBox16Label,Edit71Label,"
        "Edit72Label,Button19,CheckBox72,CheckBox115,Edit73Label,Edit74Label,Button20,"
        "CheckBox73,CheckBox116,ComboBox17Label,Edit143Label,GroupBox31,CheckBox89,"
        "Edit288Label,Edit31Label,Edit249Label,ComboBox53Label,GroupBox79,CheckBox156,"
        "CheckBox155,Edit317Label,ComboBox122Label,Edit476Label,Edit477Label,Edit478Label,"
        "ComboBox102Label,Edit371Label,Edit372Label"},

    {"TabSheet5", K::Caption,
     "TabSheet5,Edit60Label,Edit62Label,Edit562Label,Edit63Label,Edit64Label,"
        "ComboBox14Label,Edit65Label,Button16,CheckBox74,CheckBox117,Edit66Label,Button17,"
        "CheckBox103,CheckBox118,Edit67Label,Button18,CheckBox104,CheckBox119,ComboBox15Label,"
        "GroupBox34,CheckBox92,Edit286Label,Edit55Label,Edit255Label,ComboBox56Label,"
        "GroupBox80,CheckBox158,CheckBox157,Edit319Label,ComboBox123Label,Edit479Label,"
        "Edit480Label,Edit481Label,ComboBox103Label,Edit373Label,Edit374Label"},

    {"TabSheet6", K::Caption,
     "TabSheet6,Edit46Label,Edit563Label,Edit48Label,Edit49Label,Edit50Label,ComboBox6Label,"
        "Label_SliderSpan,ComboBox7Label,Edit51Label,Button14,CheckBox105,CheckBox120,"
        "ComboBox8Label,Edit52Label,Edit53Label,ComboBox9Label,CheckBox192-193,Edit509Label,"
        "Button73,Edit510Label,GroupBox35,CheckBox93,Edit256Label,Edit61Label,Edit257Label,"
        "ComboBox57Label,GroupBox81,CheckBox160,CheckBox159,Edit327Label,ComboBox124Label,"
        "Edit482Label,Edit483Label,Edit484Label,ComboBox104Label,Edit375Label,Edit376Label"},
    {"TabSheet6", K::Items, "ComboBox6,ComboBox9"},

    {"TabSheet7", K::Caption,
     "TabSheet7,Edit54Label,Edit56Label,Edit564Label,ComboBox10Label,Button15,CheckBox106,"
        "CheckBox121,Label_ArtZero,ComboBox11Label,ComboBox12Label,Edit58Label,Edit59Label,"
        "ComboBox13Label,GroupBox36,CheckBox94,Edit258Label,Edit69Label,Edit259Label,"
        "ComboBox58Label,GroupBox82,CheckBox162,CheckBox161,Edit328Label,ComboBox125Label,"
        "Edit485Label,Edit486Label,Edit487Label,ComboBox105Label,Edit377Label,Edit378Label"},
    {"TabSheet7", K::Items, "ComboBox11-13"},

    {"TabSheet8", K::Caption,
     "TabSheet8,Edit40Label,Edit565Label,Edit43Label,Edit44Label,Edit45Label"},

    {"TabSheet9", K::Caption,
     "TabSheet9,Edit75Label,Edit566Label,Edit77Label,ComboBox18Label,Edit78Label,Button21,"
        "CheckBox107,CheckBox122,Edit546Label,Button87,CheckBox216-217,Edit79Label,Button65,"
        "Label_RotateCentre,Edit81Label,CheckBox254,Edit82Label,CheckBox255,Edit83Label,"
        "CheckBox256,Edit84Label,CheckBox257,Label_RotateAngles,ComboBox19Label,GroupBox38,"
        "CheckBox95,Edit262Label,Edit96Label,Edit263Label,ComboBox60Label,GroupBox83,"
        "CheckBox164,CheckBox163,Edit329Label,ComboBox126Label,Edit488Label,Edit489Label,"
        "Edit490Label,ComboBox106Label,Edit379Label,Edit380Label"},
    {"TabSheet9", K::Items, "ComboBox19-20"},

    {"TabSheet17", K::Caption,
     "TabSheet17,Edit140Label,Edit142Label,Edit569Label,Button25,ComboBox27Label,"
        "ComboBox28Label,Edit144Label,ComboBox29Label,Button26,CheckBox108,CheckBox123,"
        "Button27,CheckBox109,CheckBox124,Button28,CheckBox110,CheckBox125,Button29,"
        "CheckBox111,CheckBox126,GroupBox46,CheckBox98,Edit274Label,Edit150Label,Edit275Label,"
        "ComboBox66Label,GroupBox86,CheckBox170,CheckBox169,Edit353Label,ComboBox129Label,"
        "Edit497Label,Edit498Label,Edit499Label,ComboBox109Label,Edit385Label,Edit386Label"},
    {"TabSheet17", K::Items, "ComboBox30"},

    {"TabSheet10", K::Caption,
     "TabSheet10,Edit85Label,Edit567Label,Edit87Label,Edit88Label,Edit89Label,Edit90Label,"
        "ComboBox21Label,ComboBox22Label,Edit91Label,Edit92Label,Edit93Label,Edit94Label,"
        "Label94Note,GroupBox39,CheckBox58,Edit264Label,Edit102Label,Edit265Label,"
        "ComboBox61Label,CheckBox218,GroupBox84,CheckBox166,CheckBox165,Edit337Label,"
        "ComboBox127Label,Edit491Label,Edit492Label,Edit493Label,ComboBox107Label,Edit381Label,"
        "Edit382Label,CheckBox179"},
    {"TabSheet10", K::Hint, "Edit89-90"},
    {"TabSheet10", K::Items, "ComboBox21-22"},

    {"TabSheet4", K::Caption,
     "TabSheet4,Edit30Label,Edit568Label,Edit32Label,Edit33Label,Edit34Label,Label35Note,"
        "Label36Note,Edit37Label,Edit38Label,Edit39Label,Edit41Label,CheckBox6,ComboBox5Label,"
        "GroupBox33,CheckBox91,Edit252Label,Edit47Label,Edit253Label,ComboBox55Label,"
        "GroupBox85,CheckBox168,CheckBox167,Edit346Label,ComboBox128Label,Edit494Label,"
        "Edit495Label,Edit496Label,ComboBox108Label,Edit383Label,Edit384Label"},
    {"TabSheet4", K::Hint, "Edit35-38"},
    {"TabSheet4", K::Items, "ComboBox5"},

    {"TabSheet11", K::Caption,
     "TabSheet11,Edit95Label,Edit97Label,Edit98Label,Edit99Label,Label_DateFormat,Edit100Label,"
        "Label100Note,Memo1Label"},
    {"TabSheet11", K::Hint, "Edit98-99"},
    {"TabSheet11", K::Lines, "Memo1"},

    {"TabSheet35", K::Caption,
     "TabSheet35,Edit448Label,Edit449Label,Edit450Label,Edit451Label,Edit452Label,"
        "Edit454Label"},

    {"TabSheet28", K::Caption,
     "TabSheet28,Edit297Label,Edit298Label,Edit571Label,Edit323Label,Edit299Label,"
        "Label300Note,Label301Note,Edit302Label,Edit303Label,Edit304Label,ComboBox74Label,"
        "ComboBox75Label,ComboBox73Label,CheckBox60"},
    {"TabSheet28", K::Hint, "Edit300-301"},
    {"TabSheet28", K::Items, "ComboBox74-75,ComboBox73"},

    {"TabSheet30", K::Caption,
     "TabSheet30,Edit349Label,Edit393Label,Edit394Label,Edit395Label,Edit396Label,"
        "Edit400Label,Edit397Label,Edit401Label,Shape14Label,Edit399Label,Button4,"
        "ComboBox134Label"},
    {"TabSheet30", K::Items, "ComboBox134"},

    {"TabSheet42", K::Caption,
     "TabSheet42,Edit599Label,Edit600Label,Edit601Label,Edit602Label,Edit603Label,"
        "Edit604Label,GroupBox119,RadioButton54-56,GroupBox121,RadioButton46-47,RadioButton50"},
    {"TabSheet42", K::Hint, "Edit603-604"},

    {"TabSheet44", K::Caption,
     "TabSheet44,Edit614Label,Edit615Label,Edit617Label,Edit618Label,ComboBox157Label,"
        "GroupBox122,RadioButton57-58,Button159,GroupBox123,Edit623Label,Edit624Label"},
    {"TabSheet44", K::Items, "ComboBox157"},
    {"TabSheet44", K::Hint, "Memo3"},

    {"TabSheet13", K::Caption,
     "TabSheet13,Edit112Label,Edit116Label,Edit117Label,Label117Note,Edit118Label,"
        "Label118Note,Edit119Label,Label119Note,Edit533Label,Edit572Label,GroupBox42,"
        "CheckBox101,Edit290Label,Edit121Label,Edit291Label,ComboBox63Label,GroupBox87,"
        "CheckBox172,CheckBox171,Edit354Label,ComboBox130Label,Edit500Label,Edit501Label,"
        "Edit502Label,ComboBox110Label,Edit387Label,Edit388Label"},

    {"TabSheet15", K::Caption,
     "TabSheet15,Edit134Label,Edit136Label,GroupBox66,CheckBox78,Label78Note,GroupBox44,"
        "CheckBox99,Edit292Label,Edit141Label,Edit293Label,ComboBox65Label,GroupBox89,"
        "CheckBox176,CheckBox175,Edit356Label,ComboBox132Label,Edit506Label,Edit507Label,"
        "Edit508Label,ComboBox112Label,Edit391Label,Edit392Label"},

    {"TabSheet14", K::Caption,
     "TabSheet14,Edit120Label,Edit122Label,Edit573Label,Edit123Label,Edit124Label,"
        "Edit125Label,Edit126Label,Label127Note,Label127Example,ComboBox24Label,CheckBox10-12,"
        "Edit128Label,Edit129Label,Edit132Label,Edit133Label,ComboBox25Label,ComboBox26Label,"
        "GroupBox43,CheckBox100,Edit270Label,Edit135Label,Edit271Label,ComboBox64Label,"
        "GroupBox88,CheckBox174,CheckBox173,Edit355Label,ComboBox131Label,Edit503Label,"
        "Edit504Label,Edit505Label,ComboBox111Label,Edit389Label,Edit390Label"},
    {"TabSheet14", K::Items, "ComboBox24-26"},
    {"TabSheet14", K::Hint, "Edit130-133"},

    {"TabSheet27", K::Caption,
     "TabSheet27,Edit294Label,Edit86Label,Edit570Label,Label295a,Label295b"},

    {"TabSheet12", K::Caption,
     "TabSheet12,Edit101Label,ComboBox23Label,Edit103Label,Button22,CheckBox112,"
        "Edit104Label,Button62,Edit106Label,Button23,CheckBox113,Edit107Label,Button63,"
        "Edit109Label,Button24,CheckBox114,Edit110Label,Button64,Label_ClockCentre,CheckBox7-9"},

    {"TabSheet34", K::Caption,
     "TabSheet34,Edit443Label,CheckBox204,Edit444Label,GroupBox98,Button79,CheckBox202-203,"
        "Edit514Label,Edit447Label,Edit515Label,Edit551Label,Edit552Label,Edit589Label,"
        "GroupBox90,RadioButton15-16,CheckBox191,GroupBox92,RadioButton22-24,GroupBox93,GroupBox94,"
        "RadioButton25-26,Edit586Label,Edit587Label,Edit588Label,GroupBox95,Button75-78,GroupBox97,"
        "CheckBox200-201,Edit525Label,Edit527Label,Edit526Label,ComboBox138Label,"
        "ComboBox139Label,GroupBox96,CheckBox197,CheckBox196,Edit519Label,ComboBox137Label,"
        "Edit522Label,Edit523Label,Edit524Label,ComboBox136Label,Edit520Label,Edit521Label"},
    {"TabSheet34", K::Hint, "Edit447,Edit515"},
    {"TabSheet34", K::Items, "ComboBox138-139"},

    {"TabSheet37", K::Caption,
     "TabSheet37,Edit445Label,Edit446Label,Edit516Label,Edit517Label,Edit532Label,"
        "Edit530Label,Edit531Label,RadioButton27-28,Panel27,ComboBox143Label,ComboBox144Label,"
        "Panel28,RadioButton29-30,Panel30,RadioButton35-36,Button80-82"},

    {"TabSheet39", K::Caption,
     "TabSheet39,Edit547Label,Edit548Label,Edit554Label,Edit549Label,Edit550Label,Button88"},

    {"TabSheet40", K::Caption,
     "TabSheet40,Edit553Label,CheckBox223,GroupBox109,Button89,CheckBox224-225,GroupBox110,"
        "Button90,CheckBox226,ComboBox150Label,Edit560Label,Button92,CheckBox230-231,"
        "Edit557Label,CheckBox229,CheckBox227,GroupBox111,ComboBox149Label,CheckBox228,"
        "RadioButton37-40,Label762,Edit558Label,Button91"},

    {"TabSheet41", K::Caption,
     "TabSheet41,Edit590Label,Label788,CheckBox219,CheckBox238,Label789,RadioButton41-42,"
        "GroupBox112,Label790,Label792,Button97,Label793,Button104,RadioButton43-45,"
        "GroupBox114,CheckBox243-244,Edit593Label,Edit595Label,Edit594Label,ComboBox152Label,"
        "ComboBox153Label"},

    {"TabSheet3", K::Caption,
     "TabSheet3,Edit4Label,CheckBox34,GroupBox173,Button9,CheckBox3,CheckBox59,GroupBox5,"
        "Button10,CheckBox4,Edit5Label,ComboBox1Label,Edit23Label,Edit24Label,Edit6Label,"
        "Edit8Label,Edit25Label,Edit25Range,Edit26Label,Edit26Range,ComboBox2Label,"
        "ComboBox3Label,ComboBox4Label,Edit27Label,Edit9Label,Edit13Label,Button12,Button11,"
        "Button13,CheckBox5,Edit28Label,Edit29Label,CheckBox35,GroupBox179,"
        "ComboBox88Label,CheckBox132,GroupBox174,CheckBox41,Edit250Label,"
        "Label785=TabSheet3-Label785,Edit42Label,ComboBox54Label,Label784,GroupBox76,"
        "CheckBox150,CheckBox149,Edit287Label,ComboBox119Label,Edit467Label,Edit468Label,"
        "Edit469Label,ComboBox99Label,Edit365Label,Edit366Label"},
    {"TabSheet3", K::Items, "ComboBox1-4,ComboBox44"},
    {"TabSheet3", K::Hint, "CheckBox47"},

    {"TabSheet19", K::Caption,
     "TabSheet19,Edit157Label,CheckBox13,GroupBox19,Button31,CheckBox14,CheckBox63,"
        "Edit159Label,RadioButton1-4,Label219,Edit161Label,Edit162Label,Button32,Edit166Label,"
        "Button33,CheckBox234,GroupBox180,ComboBox85Label,CheckBox129,"
        "GroupBox48,CheckBox97,Edit278Label,Label790=TabSheet19-Label790,Edit266Label,"
        "ComboBox67Label,Label781,GroupBox74,CheckBox146,CheckBox145,Edit285Label,"
        "ComboBox116Label,Edit458Label,Edit459Label,Edit460Label,ComboBox97Label,Edit360Label,"
        "Edit359Label"},
    {"TabSheet19", K::Hint, "CheckBox50"},

    {"TabSheet20", K::Caption,
     "TabSheet20,Edit168Label,CheckBox15,GroupBox20,Button34,CheckBox16,CheckBox64,"
        "ComboBox78Label,Edit170Label,ComboBox31Label,ComboBox32Label,Edit172Label,"
        "Edit173Label,Edit174Label,GroupBox181,ComboBox86Label,"
        "CheckBox130,RadioButton5-8,Label227,CheckBox235,CheckBox258,CheckBox237,GroupBox49,"
        "CheckBox102,Edit280Label,Label786,Edit267Label,ComboBox68Label,Label782,GroupBox73,"
        "CheckBox144,CheckBox142,Edit279Label,ComboBox117Label,Edit461Label,Edit462Label,"
        "Edit463Label,ComboBox96Label,Edit361Label,Edit362Label"},
    {"TabSheet20", K::Items, "ComboBox78,ComboBox32"},
    {"TabSheet20", K::Hint, "CheckBox86"},

    {"TabSheet21", K::Caption,
     "TabSheet21,Edit175Label,CheckBox17,Edit176Label,ComboBox33Label,ComboBox34Label,"
        "Edit177Label,CheckBox177,Edit178Label,CheckBox178,CheckBox236,"
        "GroupBox182,ComboBox87Label,CheckBox131,GroupBox50,CheckBox96,"
        "Edit282Label,Label789=TabSheet21-Label789,Edit276Label,ComboBox69Label,Label783,"
        "GroupBox75,CheckBox148,CheckBox147,Edit283Label,ComboBox118Label,Edit464Label,"
        "Edit465Label,Edit466Label,ComboBox98Label,Edit363Label,Edit364Label"},
    {"TabSheet21", K::Items, "ComboBox33-34"},
    {"TabSheet21", K::Hint, "CheckBox44"},

    {"TabSheet22", K::Caption,
     "TabSheet22,Edit179Label,CheckBox18,GroupBox176,Button35,CheckBox19,CheckBox65,"
        "Edit181Label,Button36,Edit183Label,Edit184Label,Edit184Note,Edit185Label,Edit185Note,"
        "ComboBox35Label,Button37,Edit186Label,Edit187Label,Edit191Label,Button38,GroupBox69,"
        "ComboBox92Label,CheckBox133"},
    {"TabSheet22", K::Items, "ComboBox35"},

    {"TabSheet23", K::Caption,
     "TabSheet23,Edit193Label,CheckBox20,GroupBox22,Button39,CheckBox21,CheckBox66,"
        "GroupBox23,Button40,CheckBox22,GroupBox183,ComboBox84Label,"
        "CheckBox127,CheckBox221-222,CheckBox188,CheckBox233,GroupBox40,Button41,CheckBox90,"
        "Edit197Label,RadioButton9-12,Edit198Label,Edit613Label,GroupBox51,CheckBox88,"
        "Edit284Label,Edit277Label,ComboBox70Label,Label768,CheckBox220,GroupBox72,CheckBox143,"
        "CheckBox141,Edit281Label,ComboBox115Label,Edit455Label,Edit456Label,Edit457Label,"
        "ComboBox95Label,Edit357Label,Edit358Label"},
    {"TabSheet23", K::Hint, "CheckBox53"},

    {"TabSheet24", K::Caption,
     "TabSheet24,Edit199Label,CheckBox23,GroupBox24,Button42,CheckBox24,CheckBox68,"
        "GroupBox25,Button43,CheckBox25,Edit202Label,Edit203Label,ComboBox36Label,Edit204Label,"
        "Edit204Note,Edit205Label,Edit206Label,Label205,ComboBox37Label,Edit207Label,CheckBox26,"
        "Edit208Label,Button44,ComboBox38Label,Button45,Edit212Label,Edit213Label,Edit217Label,"
        "Button46,ComboBox39Label,GroupBox184,ComboBox89Label,CheckBox134,"
        "GroupBox52,Edit254Label,Label783=TabSheet24-Label783,Edit289Label,ComboBox71Label,"
        "Label785,GroupBox78,CheckBox154,CheckBox153,Edit318Label,ComboBox120Label,"
        "Edit470Label,Edit471Label,Edit472Label,ComboBox101Label,Edit367Label,Edit368Label"},
    {"TabSheet24", K::Items, "ComboBox36-39"},
    {"TabSheet24", K::Hint, "CheckBox87"},

    {"TabSheet26", K::Caption,
     "TabSheet26,CheckBox31,GroupBox185,Button53,CheckBox32,CheckBox71,"
        "GroupBox186,Button54,CheckBox33,Edit247Label,Edit248Label,"
        "GroupBox68,ComboBox91Label,CheckBox138,Edit244Label,ComboBox142Label"},
    {"TabSheet26", K::Items, "ComboBox142"},

    {"TabSheet31", K::Caption,
     "TabSheet31,Edit336Label,GroupBox171,Button60,CheckBox75-76,GroupBox64,Button61,"
        "CheckBox77,GroupBox65,Edit322Label,ComboBox80Label,GroupBox187,"
        "Edit330Label,ComboBox82Label,GroupBox67,Edit333Label,ComboBox83Label,GroupBox170,"
        "ComboBox90Label,CheckBox137"},

    {"TabSheet29", K::Caption,
     "TabSheet29,Edit305Label,GroupBox22=TabSheet29-GroupBox22,Button55,CheckBox62,"
        "CheckBox67,GroupBox23=TabSheet29-GroupBox23,Button56,CheckBox69,Edit308Label,"
        "ComboBox77Label,Edit310Label,Button57,Edit309Label,Edit311Label,Edit312Label,"
        "Edit313Label,Edit314Label,Edit315Label,GroupBox70,ComboBox93Label,CheckBox136"},
    {"TabSheet29", K::Items, "ComboBox77"},

    {"TabSheet2", K::Caption,
     "TabSheet2,Edit2Label,GroupBox2,Button1,CheckBox1,CheckBox61,GroupBox3,Button2,"
        "CheckBox2,GroupBox37,Button3,GroupBox178,ComboBox81Label,"
        "CheckBox128,CheckBox232"},

    {"CountTab", K::Caption,
     "CountTab,GroupBox116,Button107,CheckBox248-249,GroupBox117,Button109,CheckBox250,"
        "Edit268Label,Edit269Label,Edit612Label,RadioButton13-14,ComboBox114Label,Edit113Label,"
        "GroupBox118,RadioButton49,RadioButton48,RadioButton51"},
    {"CountTab", K::Hint, "Edit269"},
    {"CountTab", K::Items, "ComboBox114"},

    {"TabSheet32", K::Caption, "TabSheet32,Label582-585,Label602,Label695"},
    {"TabSheet32", K::Items, "ComboBox133"},

    {"TabSheet33", K::Caption,
     "TabSheet33,Label586-587,CheckBox180,Button58,CheckBox181,Button59,CheckBox182,"
        "Button66,CheckBox185,Button67,CheckBox184,Button68,CheckBox183,Button69,CheckBox186,"
        "Button70,CheckBox187,Button71,GroupBox188,Button72,CheckBox45,"
        "CheckBox82"},

    {"TabSheet36", K::Caption,
     "TabSheet36,Label697-699,GroupBox91,Button74,CheckBox194-195,RadioButton17-21"},

    {"TabSheet38", K::Caption,
     "TabSheet38,Edit534Label,CheckBox205,GroupBox137,Button83,CheckBox206-207,GroupBox138,"
        "Button84,CheckBox208,Edit538Label,GroupBox101,Button85,CheckBox209,GroupBox103,"
        "ComboBox145Label,CheckBox210,RadioButton31-34,Edit539Label,GroupBox105,CheckBox214,"
        "Edit542Label,Label745,Edit543Label,ComboBox147Label,GroupBox104,CheckBox212,"
        "Edit540Label,Label741,Edit541Label,ComboBox146Label,Edit545Label,GroupBox106,Button86,"
        "CheckBox215"},
    {"TabSheet38", K::Hint, "CheckBox213,CheckBox211"},
    {"TabSheet38", K::Items, "ComboBox147,ComboBox146"},

    {"calculat", K::Caption,
     "calculat,Edit609Label,Edit607Label,CheckBox246,GroupBox131,Button106,CheckBox240,"
        "CheckBox245,GroupBox132,Button108,CheckBox247,Edit606Label,Label804"},

    {"TabSheet43", K::Caption,
     "TabSheet43,CheckBox189-190,GroupBox120,RadioButton52-53,CheckBox251,Button111,"
        "Label814,CheckBox252,Button112,Label815,CheckBox253,Button113,Label816,Label810,"
        "Button110,Label817=TabSheet43-Label817"},
    {"TabSheet43", K::Items, "ComboBox156"},

    {"TabSheet45", K::Caption,
     "TabSheet45,GroupBox189,RadioButton59,Edit628Label,Edit639Label,"
        "RadioButton60,Edit629Label,Edit630Label,RadioButton62,ComboBox158Label,Edit632Label,"
        "Edit633Label,Edit634Label,Edit635Label,GroupBox125,CheckBox260,Edit636Label,"
        "Edit637Label,CheckBox261,Button163,CheckBox262,GroupBox126,Button164,CheckBox263-264"},
    {"TabSheet45", K::Hint, "CheckBox265"},
    {"TabSheet45", K::Items, "ComboBox158"},

    {"TabSheet25", K::Caption,
     "TabSheet25,Edit219Label,CheckBox27,GroupBox27,Button47,CheckBox28,CheckBox70,"
        "GroupBox28,Button48,CheckBox29,Edit222Label,Edit223Label,ComboBox40Label,Edit224Label,"
        "Edit225Label,ComboBox42Label,Edit226Label,Edit227Label,Edit228Label,Edit229Label,"
        "ComboBox41Label,CheckBox30,Edit230Label,Button49,Edit234Label,Button50,Edit236Label,"
        "ComboBox43Label,Button51,Edit237Label,Edit238Label,Edit242Label,Button52,GroupBox172,"
        "ComboBox94Label,CheckBox135,GroupBox53,Edit1Label,Edit296Label,ComboBox72Label,"
        "Label786=TabSheet25-Label786,GroupBox77,CheckBox152,CheckBox151,Edit316Label,"
        "ComboBox121Label,Edit473Label,Edit474Label,Edit475Label,ComboBox100Label,Edit369Label,"
        "Edit370Label"},
    {"TabSheet25", K::Items, "ComboBox40,ComboBox42,ComboBox41,ComboBox43"},
    {"TabSheet25", K::Hint, "Edit224-225,Edit227-228,CheckBox239"},

    {"PageControl2", K::Caption, "TabSheet46-49"},

    // ToolButton94 is a spacer of the bar, without caption or command: it takes no text.
    {"ToolBar5", K::Hint, "ToolButton86-91,ToolButton93,ToolButton95-111"},
    {"ToolBar5", K::Caption,
     "ToolButton86=ToolButton86Caption,ToolButton87=ToolButton87Caption,ToolButton88-91,"
        "ToolButton93,ToolButton95-111"},

    {"ToolBar1", K::Hint,
     "ToolButton13-15,ToolButton41,ToolButton16,ToolButton10-12,ToolButton17,"
        "ToolButton45-46,ToolButton58,ToolButton61,ToolButton63-64,ToolButton68,ToolButton70,"
        "ToolButton74,ToolButton71,ToolButton73,ToolButton72,ToolButton76"},
    {"ToolBar1", K::Caption,
     "ToolButton13-15,ToolButton41,ToolButton16,ToolButton10-12,ToolButton17,"
        "ToolButton45-46,ToolButton58,ToolButton61,ToolButton63-64,ToolButton68,ToolButton72,"
        "ToolButton70,ToolButton74,ToolButton71,ToolButton73,ToolButton76,ToolButton80,"
        "ToolButton82"},

    {"ToolBar3", K::Hint,
     "ToolButton6-7,ToolButton20-26,ToolButton42-43,ToolButton47-50,ToolButton56,"
        "ToolButton62,ToolButton65"},
    {"ToolBar3", K::Caption,
     "ToolButton6-7,ToolButton20-26,ToolButton42-43,ToolButton47-50,ToolButton56,"
        "ToolButton62,ToolButton65,ToolButton79,ToolButton83"},

    {"ToolBar4", K::Hint, "ToolButton31-39,ToolButton52-53,ToolButton40"},
    {"ToolBar4", K::Caption, "ToolButton31-39,ToolButton52-53,ToolButton40"},

    {"Panel1", K::Caption, "Button5-8"},

    {"PageControl1", K::Caption, "pagelist,controllist"},

    {"Panel2", K::Caption, "GroupBox1"},

    {"GroupBox1", K::Caption, "Label1-4,CheckBox139,Label453,CheckBox140,Label464"},

    {"pageControl", K::Caption, "TabSheet16,TabSheet18,PageProp"},

    {"PageProp", K::Caption,
     "GroupBox124,CheckBox259,Label817,Button161,Label818,Button162"},

    {nullptr, K::MenuCaption,
     "N1-5,N8,N68,N6-7,N9-16,N18,N17,N19-20,N69,N21,N41-46,RTC1,N47-51,N53-61,RTC2,N62-67,"
        "N39,N22,N24-27,N36-37,N29-30,Modbus1,N32-34,TarnOS1,N35,N71,N31,N70,N23,UserLang,N38,"
        "A1"},
};

// Each group fills several combo boxes from one text; the first key serves eight lists on eight
// sheets. The key is used exactly as written, so it needs its full prefix, unlike the keys in
// kSteps, and this is how the last group can read a "Modbusset-" text. The names are neither
// expanded as runs nor split at "=", so every list must be spelled out as sheet, slash and name.
// The groups are applied after the steps, and no list here also stands in an Items row of kSteps;
// one that did would have its step's entries replaced.
const std::vector<TListGroup> kGroups = {
    {"MainForm-ComboBox70",
     "TabSheet23/ComboBox70,TabSheet3/ComboBox54,TabSheet19/ComboBox67,"
     "TabSheet20/ComboBox68,TabSheet21/ComboBox69,TabSheet24/ComboBox71,"
     "TabSheet25/ComboBox72,TabSheet41/ComboBox153"},
    {"MainForm-ComboBox8",
     "TabSheet6/ComboBox8,TabSheet5/ComboBox15,TabSheet1/ComboBox17"},
    {"MainForm-ComboBox53",
     "TabSheet1/ComboBox53,TabSheet4/ComboBox55,TabSheet5/ComboBox56,TabSheet6/ComboBox57,"
     "TabSheet7/ComboBox58,TabSheet9/ComboBox60,TabSheet10/ComboBox61,TabSheet13/ComboBox63,"
     "TabSheet14/ComboBox64,TabSheet15/ComboBox65,TabSheet17/ComboBox66"},
    {"Modbusset-ComboBox3",
     "TabSheet41/ComboBox152"},
};

}  // namespace

// The table is returned by reference, not copied, and stays valid for the rest of the program. It
// is a namespace-scope vector filled during start-up, so the initializer of a global object in
// another source file must not call this: the table may still be empty then.
const std::vector<TTextStep>& MainFormTextSteps() { return kSteps; }
// The same lifetime and start-up rule holds as for the steps. The rows hold only names, so reading
// them needs no window; MainFormListTargets turns them into component pointers.
const std::vector<TListGroup>& MainFormListGroups() { return kGroups; }
