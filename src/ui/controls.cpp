/*
 * Keeps the main window's layout and look as constant tables and hands them out read-only, so that
 * every form builds the same window from one place. Each control row gives its place in its
 * parent's coordinates, where the parent is either the client area or a group box that appears
 * earlier in the table. The column, pane, tooltip and colour scheme tables are separate, and the
 * accessors below return spans or a reference over them. The status bar row follows from the
 * header's sizes: it sits at top 600 − 25 − 3 − 20 = 552, which is where the lists end (49 + 503),
 * and it spans the full client width of 985 − 6 = 979.
 */
#include "ui/controls.h"

#include <algorithm>

namespace murvane {
namespace {

using enum Control;
using K = ControlKind;
// An empty parent puts a control directly in the window's client area rather than inside a group
// box.
constexpr std::optional<Control> kInWindow{};
// An empty colour leaves the text or the background to the toolkit; push buttons use it for both.
constexpr std::optional<Rgb> kDefault{};

// clang-format off
constexpr ControlSpec kControls[] = {
    {标签1,            "标签1",            K::Label,      kInWindow, 3,   -1, 48,  24,  "搜索目录",     kBlack, kWindowColour, false},
    {编辑框1,          "编辑框1",          K::EditBox,    kInWindow, 54,  0,  432, 24,  "",             kBlack, kWhite,        false},
    {按钮1,            "按钮1",            K::PushButton, kInWindow, 488, 0,  48,  24,  "选择..",       kDefault, kDefault,    false},
    {按钮2,            "按钮2",            K::PushButton, kInWindow, 548, 0,  48,  48,  "开始",         kDefault, kDefault,    false},
    {标签2,            "标签2",            K::Label,      kInWindow, 2,   29, 40,  16,  "匹配顶",       kRed,   kWindowColour, false},
    {分组框1,          "分组框1",          K::GroupBox,   kInWindow, 42,  20, 310, 28,  "",             kBlack, kWindowColour, false},
    {选择框_歌曲名,    "选择框_歌曲名",    K::CheckBox,   分组框1,   3,   11, 61,  14,  "歌曲名",       kBlack, kWindowColour, true},
    {选择框_艺术家,    "选择框_艺术家",    K::CheckBox,   分组框1,   72,  11, 56,  14,  "艺术家",       kBlack, kWindowColour, false},
    {选择框_文件名,    "选择框_文件名",    K::CheckBox,   分组框1,   137, 11, 56,  14,  "文件名",       kBlack, kWindowColour, false},
    {选择框_大小,      "选择框_大小",      K::CheckBox,   分组框1,   206, 11, 49,  14,  "大小",         kBlack, kWindowColour, false},
    {选择框_MD5,       "选择框_MD5",       K::CheckBox,   分组框1,   266, 11, 41,  14,  "MD5",          kBlack, kWindowColour, false},
    {选择框_MP3,       "选择框_MP3",       K::CheckBox,   kInWindow, 361, 22, 48,  16,  "MP3",          kRed,   kWindowColour, true},
    {选择框_WMA,       "选择框_WMA",       K::CheckBox,   kInWindow, 361, 34, 48,  16,  "WMA",          kBlue,  kWindowColour, false},
    {选择框_其他格式,  "选择框_其他格式",  K::CheckBox,   kInWindow, 409, 34, 64,  16,  "其他格式",     kBlack, kWindowColour, true},
    {选择框_繁简通配,  "选择框_繁简通配",  K::CheckBox,   kInWindow, 409, 21, 110, 14,  "繁简及写法通配", kBlack, kWindowColour, false},
    {选择框3,          "选择框3",          K::CheckBox,   kInWindow, 479, 34, 69,  16,  "自动选取",     kBlack, kWindowColour, true},
    {分组框2,          "分组框2",          K::GroupBox,   kInWindow, 602, -5, 375, 55,  "",             kBlack, kWindowColour, false},
    {选择框_自动删除,  "选择框_自动删除",  K::CheckBox,   分组框2,   3,   11, 94,  14,  "删除重复文件", kRed,   kWindowColour, true},
    {选择框_自动移动,  "选择框_自动移动",  K::CheckBox,   分组框2,   112, 11, 46,  14,  "移到",         kBlack, kWindowColour, false},
    {编辑框2,          "编辑框2",          K::EditBox,    分组框2,   159, 11, 207, 14,  " 双击修改目录", kRed,  kWhite,        false},
    {按钮_处理一项,    "按钮_处理一项",    K::PushButton, 分组框2,   5,   30, 49,  22,  "处理",         kDefault, kDefault,    false},
    {按钮_处理全部,    "按钮_处理全部",    K::PushButton, 分组框2,   278, 30, 90,  22,  "自动处理全部", kDefault, kDefault,    false},
    {选择框_保留最好,  "选择框_保留最好",  K::CheckBox,   分组框2,   64,  34, 106, 14,  "保留音质最好的", kBlack, kWindowColour, true},
    {选择框_彻底删除,  "选择框_彻底删除",  K::CheckBox,   分组框2,   180, 34, 70,  14,  "彻底删除",     kRed,   kWindowColour, false},
    {超级列表框_主,    "超级列表框_主",    K::ReportList, kInWindow, 0,   49, 464, 503, "",             kBlack, kWhite,        false},
    {超级列表框_辅,    "超级列表框_辅",    K::ReportList, kInWindow, 464, 49, 512, 503, "",             kRed,   kDetailListBackground, false},
    {状态条1,          "状态条1",          K::StatusBar,  kInWindow, 0,   kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight, "", kDefault, kStatusBarBackground, false},
};

// The array's size comes from kMainListColumns, so an extra entry fails to compile, while a
// missing one would leave a null header of width 0. The widths add up to 440 inside the 464-wide
// list.
constexpr std::array<ColumnSpec, kMainListColumns> kMainColumns{{
    {"全选/序号", 70}, {"           歌  曲  名", 200}, {"  艺  术  家", 100}, {"  重复数", 70}}};
// The order must match the column constants in the header: the path is at 3, then the format, bit
// rate, duration and keep note at 4 to 7.
constexpr std::array<ColumnSpec, kDetailListColumns> kDetailColumns{{
    {"全选/序号", 70}, {" 歌  曲  名", 150}, {" 艺术家", 100}, {"路径", 800},
    {"格式", 80}, {"码率", 60}, {"时长", 50}, {"说明", 60}}};

// The gap that separates neighbouring panes.
constexpr int kSpacerWidth = 5;
// Panes alternate between content and 5-pixel spacers, so the odd indices 1 to 17 are spacers. The
// labels sit at 0, 4, 8, 12 and 16, and each is followed after a spacer by a blank value pane. The
// content widths total 920, plus 45 for the spacers, which makes 965 of the 979-pixel client
// width.
constexpr std::array<PaneSpec, kPaneCount> kPanes{{
    {30, "任务", false},     {kSpacerWidth, "", true},
    {470, "", false},        {kSpacerWidth, "", true},
    {60, "音乐数量", false}, {kSpacerWidth, "", true},
    {70, "", false},         {kSpacerWidth, "", true},
    {30, "重复", false},     {kSpacerWidth, "", true},
    {70, "", false},         {kSpacerWidth, "", true},
    {30, "处理", false},     {kSpacerWidth, "", true},
    {60, "", false},         {kSpacerWidth, "", true},
    {30, "失败", false},     {kSpacerWidth, "", true},
    {70, "", false},
}};

// Only the controls listed here get a tooltip. Adjacent string literals join into one text.
constexpr TooltipSpec kTooltips[] = {
    {按钮1,         "选择要搜索的目录"},
    {按钮_处理一项, "处理右边列表框选择的项"},
    {按钮_处理全部, "自动处理左边列表框选择的项，并保留重复文件的第一项不处理"},
    {选择框_歌曲名, "选中将匹配文件中的歌曲名信息，"},
    {选择框_艺术家, "选中将匹配文件中的艺术家信息"},
    {选择框_文件名, "选中将匹配文件名"},
    {选择框_MP3,    "选中将搜索MP3音乐文件"},
    {选择框_WMA,    "选中将搜索WMA音乐文件"},
    {选择框3,       "单击左边列表框中项目时，自行选择右边列表框中的重复项"},
    {选择框_其他格式, "选中将搜索FLAC、APE、M4A、Ogg、Opus、WavPack、WAV、AIFF音乐文件"},
    {选择框_繁简通配, "选中后匹配时不分繁体与简体、全角与半角、大小写、多余空格，"
                      "并忽略标题末尾的“[320K]”“(Remastered)”之类标记"},
    {选择框_保留最好, "选中将保留音质最好的一份：无损优先，其次码率、时长、文件大小；"
                      "不勾选则保留最先找到的一份"},
    {选择框_彻底删除, "勾选后删除的文件不进回收站，不能恢复"},
};

// The numbers start at 1, so scheme 2 sits at index 1.
constexpr ColourScheme kSchemes[] = {
    {1, "blue", {127, 157, 185}},
    {2, "olive green", {164, 185, 127}},
    {3, "silver", {165, 172, 178}},
};
// clang-format on

// The contact group number at the end of the title.
constexpr const char* kContactNumber = "20261211";

}  // namespace

// The span keeps the table's order, which puts each group box before the controls placed in it.
std::span<const ControlSpec> ControlTable() {
    return kControls;
}

// Any control other than the two report lists gets an empty span.
std::span<const ColumnSpec> ColumnsOf(Control list) {
    switch (list) {
        case Control::超级列表框_主:
            return kMainColumns;
        case Control::超级列表框_辅:
            return kDetailColumns;
        default:
            return {};
    }
}

// This is 4 for the main list, 8 for the detail list and 0 for anything else.
int ColumnCountOf(Control list) {
    return static_cast<int>(ColumnsOf(list).size());
}

// The reference points at a namespace-scope constant, so it stays valid for the program's whole
// run.
const std::array<PaneSpec, kPaneCount>& StatusPanes() {
    return kPanes;
}

std::span<const TooltipSpec> Tooltips() {
    return kTooltips;
}

std::span<const ColourScheme> ColourSchemes() {
    return kSchemes;
}

// The title is the fixed text with the contact number appended through Text's operator+.
Text WindowTitle() {
    return Text("Murvane1.0版   内部工具   Ferolin 出品    使用说明：匹配项越多越精确   Q群：") +
           kContactNumber;
}

}  // namespace murvane
