/*
 * Holds the command-line program's own texts in two fixed tables, each row giving a key with its
 * Chinese and English wording. kTexts carries short messages with numbered placeholders, and kHelp
 * carries whole help pages keyed by command name. text() finds a message row by linear search,
 * picks the language column from m_english, and fills in %1 to %9 in a single pass. commandHelp()
 * and programHelp() return help pages unchanged. message() does not use these tables at all; it
 * forwards a key to the shared Messages translations. keys() lists the message keys.
 */
#include "cli/clitexts.h"

#include "shell/messages.h"

namespace {

// One table row. Every field is a C string literal with static lifetime, so rows need no ownership
// and the tables can be plain const arrays.
struct Text {
    // The lookup key. find() compares it as Latin-1, so keys must stay plain ASCII; an empty key
    // is used only by the program help row in kHelp.
    const char *key;
    // The Chinese wording. It is read with QString::fromUtf8, so the source must stay UTF-8
    // encoded for these literals to come out right.
    const char *zh;
    // The English wording, chosen instead of the Chinese whenever m_english is set. It uses the
    // same placeholders as its Chinese partner.
    const char *en;
};

// Messages for text(). %N stands for the N-th argument, counting from 1, and the two columns of a
// row may place them in a different order. In badNumber, for example, %2 (the rejected value)
// comes last in the English wording. Keys are matched exactly and first match wins, so rows with
// the same wording under different keys, such as notDocument and mirrorNotDocument, stay separate.
// A '\n' inside a wording, as in clampedRows, survives printError but would be escaped by
// printOut.
const Text kTexts[] = {
    {"missingCommand", "缺少命令。用 --help 查看用法。", "No command given. See --help."},
    {"unknownCommand", "未知命令 \"%1\"。用 --help 查看用法。", "Unknown command \"%1\". See --help."},
    {"unknownOption", "未知选项 \"%1\"。用 --help 查看用法。", "Unknown option \"%1\". See --help."},
    {"missingValue", "选项 %1 缺少取值。", "Option %1 needs a value."},
    {"badNumber", "选项 %1 需要 %3 到 %4 之间的整数，而不是 \"%2\"。",
     "Option %1 wants a whole number from %3 to %4, not \"%2\"."},
    {"badAddress", "TCP 地址应为 HOST:PORT（端口 1-65535），而不是 \"%1\"。",
     "A TCP address is HOST:PORT (port 1-65535), not \"%1\"."},
    {"badLang", "语言只能是 zh 或 en，而不是 \"%1\"。", "The language is zh or en, not \"%1\"."},
    {"bothLinks", "--tcp 和 --serial 只能选一个。", "Give either --tcp or --serial, not both."},
    {"baudWithoutSerial", "--baud 只用于 --serial。", "--baud goes with --serial."},
    {"noLink", "命令 %1 需要连接：--tcp HOST:PORT 或 --serial DEVICE。",
     "Command %1 needs a link: --tcp HOST:PORT or --serial DEVICE."},
    {"missingArgument", "命令 %1 缺少参数。用 %1 --help 查看用法。",
     "Command %1 is missing an argument. See %1 --help."},
    {"tooManyArguments", "命令 %1 多余的参数 \"%2\"。", "Command %1 does not take \"%2\"."},
    {"lineBreakInLine", "命令行中不能含有换行符。", "A command line cannot hold a line break."},
    {"badName", "文件名无效：\"%1\"。", "Not a valid file name: \"%1\"."},
    {"notActionGroup", "\"%1\" 不是动作组文件（应为 N.txt）。", "\"%1\" is not an action group file (N.txt)."},
    {"formatNeedsYes", "格式化会删除所有动作组；确认请加 --yes。",
     "Format deletes every action group; add --yes to confirm."},
    {"cannotOpenSerial", "无法打开串口 %1：%2", "Cannot open serial port %1: %2"},
    {"cannotReadFile", "无法读取动作文件 %1：%2", "Cannot read action file %1: %2"},
    {"noAnswer", "控制板没有及时回答。", "The board did not answer in time."},
    {"linkLost", "与控制板的连接已断开。", "The link to the board was lost."},
    {"sendFailed", "发送失败。", "Sending failed."},
    {"robotUnreadable", "无法读取机器人配置：%1", "Cannot read the robot profile: %1"},
    {"robotBadValue", "机器人配置 %1：%2", "Robot profile %1: %2"},
    {"robotStrict", "机器人配置 %1 未能按原样读取（见上）；--strict：什么也没有发送。",
     "The robot profile %1 was not read as written (see above); --strict: nothing was sent."},
    {"clampedRows", "以下行超出机器人配置的限位，按限位发送（行: 通道 要求值 -> 发送值）：\n%1",
     "These rows go beyond the robot profile's limits and are sent held at the limits (row: channel asked -> "
     "sent):\n%1"},
    {"strictRefused", "以下行超出机器人配置的限位；--strict：什么也没有发送（行: 通道 要求值 -> 限位值）：\n%1",
     "These rows go beyond the robot profile's limits; --strict: nothing was sent (row: channel asked -> "
     "limit):\n%1"},
    {"interrupted", "已中断。", "Interrupted."},
    {"downloadStopped", "下载已中断：控制板把已发送的前 %1 行（共 %2 行）存为一个新的动作组；list 命令可以列出它。",
     "Download interrupted: the board stored the first %1 of %2 rows as a new action group; the list command "
     "shows it."},
    {"playRowNotSent", "播放已停止：第 %1 行没有发送。", "Playback stopped: row %1 was not sent."},
    {"mirrorNoPairs",
     "镜像需要含有镜像对（Mirror）的机器人配置：加 --robot FILE，或在 config.ini 中设置 RobotProfile。",
     "mirror needs a robot profile with mirror partners (Mirror): give --robot FILE, or set RobotProfile in "
     "config.ini."},
    {"mirrorNotDocument", "\"%1\" 不是动作文件（.tox）。", "\"%1\" is not an action document (.tox)."},
    {"mirrorTwoWays", "--swap 和 --right-to-left 只能选一个。", "Give either --swap or --right-to-left, not both."},
    {"notDocument", "\"%1\" 不是动作文件（.tox）。", "\"%1\" is not an action document (.tox)."},
    {"exportNeedsFormat", "export 需要 --format csv、json 或 header。", "export needs --format csv, json or header."},
    {"cannotWriteOutput", "无法写入标准输出。", "Cannot write to standard output."},
    {"noFiles", "控制板没有文件。", "The board lists no files."},
    {"badValue", "选项 %1 的取值无效：\"%2\"。", "Option %1 cannot take \"%2\"."},
    {"cloudMissingCommand", "缺少云存储命令。用 cloud --help 查看用法。", "No cloud command given. See cloud --help."},
    {"cloudUnknownCommand", "未知的云存储命令 \"%1\"。用 cloud --help 查看用法。",
     "Unknown cloud command \"%1\". See cloud --help."},
    {"cloudBadKey", "云存储中的名称无效：\"%1\"（1-1023 个字符，不含换行）。",
     "Not a valid name in the cloud store: \"%1\" (1-1023 characters, no line break)."},
    {"cloudDotSegment", "名称 \"%1\" 含有 \".\" 或 \"..\" 路径段，无法按原样访问。",
     "The name \"%1\" has a \".\" or \"..\" segment and cannot be reached as written."},
    {"cloudNoCredentials", "云存储账号：%1", "Cloud account: %1"},
    {"cloudNoSuchFile", "没有这个本地文件：%1", "No such local file: %1"},
    {"cloudNoConnection", "无法连接云存储 %1：%2", "Cannot reach the cloud store %1: %2"},
    {"cloudExists", "%1：云端已有 %2，未作改动（加 --force 则替换）。",
     "%1: %2 exists already in the cloud store and was kept (add --force to replace it)."},
    {"cloudMoveIntoItself", "不能把文件夹 %1 移到它自己里面（%2）。", "Cannot move the folder %1 into itself (%2)."},
    {"cloudMovePartial", "文件夹 %1 只移动了一部分，且未能全部移回：请检查 %1 和 %2。",
     "The folder %1 was moved only in part and could not all be moved back: check %1 and %2."},
    {"cloudRefused", "%1 失败：服务器回答 HTTP %2 %3", "%1 failed: the server answered HTTP %2 %3"},
    {"cloudFailed", "%1 失败：%2", "%1 failed: %2"},
    {"cloudFailedPlain", "%1 失败。", "%1 failed."},
    {"cloudAborted", "分片上传已在服务器上取消。", "The multipart upload was aborted on the server."},
    {"cloudAbortFailed", "无法在服务器上取消分片上传（状态 %1）；已上传的分片留在服务器上。",
     "The multipart upload could not be aborted on the server (status %1); its parts stay there."},
    {"oss.InvalidAccessKeyId", "（账号 ID 不存在）", "(the access key id is unknown)"},
    {"oss.SignatureDoesNotMatch", "（签名不符：访问密钥不对）",
     "(the signature does not match: wrong access key secret)"},
    {"oss.InvalidSecurityToken", "（安全令牌无效）", "(the security token is not valid)"},
    {"oss.AccessDenied", "（无权访问）", "(access denied)"},
    {"oss.NoSuchKey", "（云存储中没有这个文件）", "(no such file in the cloud store)"},
    {"oss.NoSuchBucket", "（存储空间不存在）", "(no such bucket)"},
};

// Help pages for commandHelp(). The first row must stay first: its empty key is what programHelp()
// asks for, and it is also the fallback for any command without a page of its own. Pages are
// returned as written, with no placeholder filling, so a '%' in them prints literally. Each page
// ends with its own '\n'.
const Text kHelp[] = {
    {"",
     "用法：zeltrix-cli [--tcp HOST:PORT | --serial DEVICE [--baud RATE]] [--lang zh|en] [--timeout MS] 命令 [参数]\n"
     "\n"
     "命令：\n"
     "  ports                      列出串口，每行一个\n"
     "  send LINE... [--wait MS]   发送命令行（加 CR LF），打印 MS 毫秒内的回答（默认 300）\n"
     "  play FILE [--loop] [--step MS] [--strict]   按工作台的行时间播放 .tox（完整）或 .txt 动作；Ctrl-C 停止\n"
     "  download FILE [--step MS] [--verify] [--strict]   把动作下载为控制板的下一个动作组；在标准输出打印组号\n"
     "  files                      控制板的文件，每行 \"名称<TAB>大小\"\n"
     "  read NAME                  控制板文件的各行\n"
     "  run NAME [--times N] [--no-wait]   执行动作组；默认等待 \"AGF\"\n"
     "  offline NAME [--times N] | offline --disable   设置或禁用脱机执行\n"
     "  delete NAME                删除控制板文件（\"desktop.ini\" 除外）\n"
     "  format --yes               格式化控制板存储\n"
     "  settings                   读取控制板设置文件，按 set.ini 格式打印\n"
     "  mirror IN OUT [--swap | --right-to-left] [--robot FILE]   按机器人配置的镜像对镜像动作文件；不需要连接\n"
     "  export FILE --format csv|json|header [--step MS] [--raw] [--robot FILE]   把动作文件以其他格式打印到标准输出；不需要连接\n"
     "  import FILE.csv OUT.tox    把 CSV 动作读成动作文件；不需要连接\n"
     "  cloud COMMAND ...          云存储命令（见 zeltrix-cli cloud --help）\n"
     "\n"
     "选项：\n"
     "  --tcp HOST:PORT            经网络桥（或虚拟控制板）连接\n"
     "  --serial DEVICE            经串口连接（名称如 ttyUSB0，或设备路径）\n"
     "  --baud RATE                串口波特率（默认为 config.ini 的 Baud，否则 115200）\n"
     "  --lang zh|en               语言（默认取 config.ini 的 Lang，否则按系统语言）\n"
     "  --timeout MS               等待回答的时间（默认 3000；run 默认不限）\n"
     "  --robot FILE               机器人配置（*.zrobot：限位、反向、镜像；默认取 config.ini 的 RobotProfile）\n"
     "  -h, --help                 帮助；命令后加 --help 查看该命令的帮助\n"
     "\n"
     "退出码：0 完成；1 控制板或服务器拒绝、未及时回答或下载超时；2 用法错误；3 无法打开连接。\n",
     "Usage: zeltrix-cli [--tcp HOST:PORT | --serial DEVICE [--baud RATE]] [--lang zh|en] [--timeout MS] COMMAND "
     "[ARGS]\n"
     "\n"
     "Commands:\n"
     "  ports                      serial ports, one per line\n"
     "  send LINE... [--wait MS]   send each line with CR LF; print what the board answers within MS (default 300)\n"
     "  play FILE [--loop] [--step MS] [--strict]   play a .tox (complete) or .txt action with the workbench's row timing; "
     "Ctrl-C stops\n"
     "  download FILE [--step MS] [--verify] [--strict]   store the action as the board's next action group; prints its "
     "group number\n"
     "  files                      the board's files, one \"name<TAB>size\" per line\n"
     "  read NAME                  the rows of a board file, one per line\n"
     "  run NAME [--times N] [--no-wait]   run an action group; by default wait for the board's \"AGF\"\n"
     "  offline NAME [--times N] | offline --disable   let the board run a group by itself, or stop that\n"
     "  delete NAME                delete a board file (\"desktop.ini\" refused)\n"
     "  format --yes               format the board's store\n"
     "  settings                   read the board's settings file and print it as set.ini text\n"
     "  mirror IN OUT [--swap | --right-to-left] [--robot FILE]   mirror an action document by the robot profile's\n"
     "                             mirror partners; needs no link\n"
     "  export FILE --format csv|json|header [--step MS] [--raw] [--robot FILE]   print an action document as CSV,\n"
     "                             JSON or a C header for a microcontroller; needs no link\n"
     "  import FILE.csv OUT.tox    read a CSV motion into an action document; needs no link\n"
     "  cloud COMMAND ...          the cloud store commands (see zeltrix-cli cloud --help)\n"
     "\n"
     "Options:\n"
     "  --tcp HOST:PORT            connect through a network bridge (or the virtual board)\n"
     "  --serial DEVICE            connect through a serial port (a name such as ttyUSB0, or a device path)\n"
     "  --baud RATE                serial baud rate (default: Baud of config.ini, else 115200)\n"
     "  --lang zh|en               language (default: Lang of config.ini, else the system's)\n"
     "  --timeout MS               how long to wait for an answer (default 3000; run: no limit)\n"
     "  --robot FILE               the robot profile (*.zrobot: limits, reversed servos, mirror partners;\n"
     "                             default: RobotProfile of config.ini)\n"
     "  -h, --help                 this help; COMMAND --help shows the help of a command\n"
     "\n"
     "Exit status: 0 done; 1 the board or server refused, did not answer in time, or the download timed out;\n"
     "2 usage error; 3 the link could not be opened.\n"},
    {"cloud",
     "用法：zeltrix-cli cloud [--endpoint URL] [--bucket NAME] [--path-style | --virtual-host] [--proxy URL]\n"
     "                       [--force] 命令\n"
     "  ls [FOLDER]          列出文件夹：文件为 \"f<TAB>大小<TAB>修改时间<TAB>名称\"，文件夹为 \"d<TAB>名称\"\n"
     "  put LOCAL KEY        上传文件（5 MiB 起分片上传；Ctrl-C 会在服务器上取消）；\n"
     "                       KEY 已存在时保留它，除非加 --force\n"
     "  get KEY LOCAL        下载文件（失败时 LOCAL 保持原样）\n"
     "  mkdir FOLDER         新建文件夹\n"
     "  rmdir FOLDER         删除文件夹及其中的一切\n"
     "  rm KEY               删除文件\n"
     "  mv SRC DEST          改名（移动）文件或文件夹（逐个键移动，失败时移回）；\n"
     "                       DEST 已存在时保留它，除非加 --force\n"
     "选项缺省时取 config.ini 的 [Config] OssEndpoint、OssBucket、OssPathStyle（1：路径形式）、OssProxy。\n"
     "账号：环境变量 OSS_ACCESS_KEY_ID、OSS_ACCESS_KEY_SECRET [、OSS_SESSION_TOKEN]，或仅本人可读的账号文件\n"
     "（OSS_CREDENTIALS_FILE，缺省为配置文件夹中的 oss-credentials.ini）。\n"
     "退出码：0 完成；1 服务器拒绝、传输中断或已中断；2 用法错误；3 没有账号或无法连接。\n",
     "Usage: zeltrix-cli cloud [--endpoint URL] [--bucket NAME] [--path-style | --virtual-host] [--proxy URL] "
     "[--force] COMMAND\n"
     "  ls [FOLDER]          list a folder: \"f<TAB>size<TAB>modified<TAB>name\" per file, \"d<TAB>name\" per folder\n"
     "  put LOCAL KEY        upload a file (multipart from 5 MiB on; Ctrl-C aborts it on the server); an existing\n"
     "                       KEY is kept unless --force is given\n"
     "  get KEY LOCAL        download a file (LOCAL stays as it was when that fails)\n"
     "  mkdir FOLDER         create a folder\n"
     "  rmdir FOLDER         remove a folder and everything below it\n"
     "  rm KEY               remove a file\n"
     "  mv SRC DEST          rename (move) a file or a folder (key by key, moved back on a failure); an existing\n"
     "                       DEST is kept unless --force is given\n"
     "Options left out come from config.ini: [Config] OssEndpoint, OssBucket, OssPathStyle (1: path style),\n"
     "OssProxy.\n"
     "Credentials: OSS_ACCESS_KEY_ID, OSS_ACCESS_KEY_SECRET [, OSS_SESSION_TOKEN], or a file only its owner can\n"
     "read (OSS_CREDENTIALS_FILE, by default oss-credentials.ini in the configuration folder).\n"
     "Exit status: 0 done; 1 the server refused, the transfer broke off or was interrupted; 2 usage error;\n"
     "3 no credentials or no connection.\n"},
    {"ports", "用法：zeltrix-cli ports\n列出本机的串口，每行一个。不需要连接。\n",
     "Usage: zeltrix-cli ports\nLists the serial ports of this computer, one per line. Needs no link.\n"},
    {"send",
     "用法：zeltrix-cli LINK send LINE... [--wait MS]\n"
     "依次发送每个命令行（加 CR LF），然后打印控制板在 MS 毫秒内的回答（默认 300）。\n"
     "以 -- 开头的命令行请放在 -- 之后。\n"
     "例：zeltrix-cli --tcp 127.0.0.1:6000 send '#1P1500T1000'\n",
     "Usage: zeltrix-cli LINK send LINE... [--wait MS]\n"
     "Sends each line with CR LF, then prints what the board answers within MS milliseconds (default 300).\n"
     "Put lines that begin with -- after a lone --.\n"
     "Example: zeltrix-cli --tcp 127.0.0.1:6000 send '#1P1500T1000'\n"},
    {"play",
     "用法：zeltrix-cli LINK play FILE [--loop] [--step MS] [--strict]\n"
     "播放动作文件：.tox 按文件中的参考姿势完整打开，.txt 每行一条命令（去掉空格）。\n"
     "每行发送后等待其时间 + 5 ms（MP3 行 1000 ms），与工作台相同。--loop 循环播放；Ctrl-C 停止。\n"
     "带缓动的行按 --step 毫秒（10-1000，默认 50）分成子行发送。\n"
     "超出机器人配置限位的行按限位发送，并在标准错误列出；--strict 时什么也不发送，退出码 1。\n"
     "要求舵机快于其最大速度（MaxSpeed）的行在标准错误列出后照样发送；--strict 时什么也不发送，退出码 1。\n",
     "Usage: zeltrix-cli LINK play FILE [--loop] [--step MS] [--strict]\n"
     "Plays an action file: a .tox opened completely (rows made absolute from the file's reference pose), a\n"
     ".txt one command per line (blanks removed). After each row it waits the row's time + 5 ms (1000 ms after\n"
     "an MP3 row), as the workbench does. --loop plays until Ctrl-C. Eased rows go as sub-rows of --step MS\n"
     "(10-1000, default 50) along their curve. Rows beyond the robot profile's limits go held at the limits and\n"
     "are listed on stderr; with --strict nothing is sent and the exit status is 1. Rows that ask a servo to move\n"
     "faster than its MaxSpeed are listed on stderr and sent; with --strict nothing is sent and the exit status is 1.\n"},
    {"download",
     "用法：zeltrix-cli LINK download FILE [--step MS] [--verify] [--strict]\n"
     "把动作文件的各行（.tox 为绝对值）下载为控制板的下一个动作组：\"#Down\"，每个 \"A\" 后一行，然后 \"#Stop\"。\n"
     "在标准输出打印控制板给出的组号；终端上在标准错误显示进度。两步之间超过 3 秒：下载超时，退出码 1。\n"
     "带缓动的行按 --step 毫秒（默认 50）分成子行。--verify：下载后读回该组逐行比较，不一致时指出第一处不同的行，退出码 1。\n"
     "超出机器人配置限位的行按限位下载，并在标准错误列出；--strict 时什么也不发送，退出码 1。\n"
     "要求舵机快于其最大速度（MaxSpeed）的行在标准错误列出后照样下载；--strict 时什么也不发送，退出码 1。\n",
     "Usage: zeltrix-cli LINK download FILE [--step MS] [--verify] [--strict]\n"
     "Stores the rows of the action file (a .tox's rows absolute) as the board's next action group: \"#Down\",\n"
     "a row after each \"A\", then \"#Stop\". Prints the board's group number on stdout; shows progress on\n"
     "stderr when that is a terminal. More than 3 s between two steps: download timeout, exit status 1.\n"
     "Eased rows go as sub-rows of --step MS (default 50). --verify reads the group back and compares it line\n"
     "by line; a difference is reported with the first differing line, exit status 1. Rows beyond the robot\n"
     "profile's limits are stored held at the limits and listed on stderr; with --strict nothing is sent and the\n"
     "exit status is 1. Rows that ask a servo to move faster than its MaxSpeed are listed on stderr and stored;\n"
     "with --strict nothing is sent and the exit status is 1.\n"},
    {"files", "用法：zeltrix-cli LINK files\n列出控制板的文件，每行 \"名称<TAB>大小\"。\n",
     "Usage: zeltrix-cli LINK files\nLists the board's files, one \"name<TAB>size\" per line.\n"},
    {"read", "用法：zeltrix-cli LINK read NAME\n打印控制板文件 NAME 的各行，每行一条。\n",
     "Usage: zeltrix-cli LINK read NAME\nPrints the rows of the board file NAME, one per line.\n"},
    {"run",
     "用法：zeltrix-cli LINK run NAME [--times N] [--no-wait]\n"
     "执行动作组 NAME（如 3.txt）N 次（1-999，默认 1），并等待控制板的 \"AGF\"；--no-wait 发送后立即退出。\n",
     "Usage: zeltrix-cli LINK run NAME [--times N] [--no-wait]\n"
     "Runs the action group NAME (such as 3.txt) N times (1-999, default 1) and waits for the board's \"AGF\";\n"
     "--no-wait returns once the command is sent.\n"},
    {"offline",
     "用法：zeltrix-cli LINK offline NAME [--times N]\n       zeltrix-cli LINK offline --disable\n"
     "让控制板自行执行动作组 NAME N 次（默认 1），或禁用脱机执行。\n",
     "Usage: zeltrix-cli LINK offline NAME [--times N]\n       zeltrix-cli LINK offline --disable\n"
     "Lets the board run the action group NAME N times by itself (default 1), or stops that.\n"},
    {"delete", "用法：zeltrix-cli LINK delete NAME\n删除控制板文件 NAME。控制板的设置文件 \"desktop.ini\" 不能删除。\n",
     "Usage: zeltrix-cli LINK delete NAME\nDeletes the board file NAME. The board's settings file \"desktop.ini\" is "
     "refused.\n"},
    {"format",
     "用法：zeltrix-cli LINK format --yes\n格式化控制板存储（删除所有动作组，约需 1 分钟），等待 \"Format+OK\"。\n",
     "Usage: zeltrix-cli LINK format --yes\nFormats the board's store (deletes every action group; takes about a "
     "minute) and waits for \"Format+OK\".\n"},
    {"mirror",
     "用法：zeltrix-cli mirror IN.tox OUT.tox [--swap | --right-to-left] [--robot FILE]\n"
     "把动作文件 IN 的各行按机器人配置的镜像对镜像后写入 OUT（原子写入；参考姿势和面板布局保持不变）。不需要连接。\n"
     "默认左 → 右：每对中右侧通道取左侧的相对值乘以 MirrorSign；--right-to-left 反之；--swap 两侧互换。\n"
     "行中没有的对侧通道会被加上；时间和 MP3/LED 行不变；结果限制在 500-2500 和机器人配置的限位内。\n"
     "机器人配置取 --robot（命令前后均可），否则 config.ini 的 RobotProfile；没有镜像对时为用法错误，退出码 2。\n",
     "Usage: zeltrix-cli mirror IN.tox OUT.tox [--swap | --right-to-left] [--robot FILE]\n"
     "Writes the action document IN to OUT with every row's move mirrored by the robot profile's mirror partners\n"
     "(written atomically; the reference pose and the panel layout stay as they are). Needs no link.\n"
     "By default left to right: the right channel of each pair takes the left's relative value times its\n"
     "MirrorSign; --right-to-left the other way; --swap exchanges both sides. A partner missing from a row is\n"
     "added; the time and MP3/LED rows stay; results are held inside 500-2500 and the profile's limits.\n"
     "The profile is --robot (before or after the command word), else RobotProfile of config.ini; without mirror\n"
     "partners this is a usage error, exit status 2.\n"},
    {"export",
     "用法：zeltrix-cli export FILE.tox --format csv|json|header [--step MS] [--raw] [--robot FILE]\n"
     "把动作文件（按文件中的参考姿势完整打开）打印到标准输出，与工作台“文件 → 导出…”写出的内容相同。不需要连接。\n"
     "脉宽默认是机器人实际收到的值（套用机器人配置：反向通道绕参考值翻转、限位）；--raw 输出列表原值。\n"
     "每种格式都写明所用的值和机器人配置（csv 第一行以 # 开头的说明，json 的 values 和 profile，头文件开头的注释）。\n"
     "csv 中可能被电子表格当作公式的命令（以 = + - @ 开头）前加单引号，import 会去掉。\n"
     "csv：表头 start_ms,time_ms,各通道列（\"S\" 通道号，有名称时加空格和名称）,easing,command,moves，每行一条命令，\n"
     "CR LF 结尾；通道列为动作行用到的通道，值为该行之后保持的脉宽（未写的通道保持之前的值，从参考姿势开始）。\n"
     "json：{\"rows\": [...], \"reference\": {...}, \"names\": {...}}。\n"
     "header：给单片机程序的 C 头文件；带缓动的行按 --step 毫秒（10-1000，默认 20）分成帧。\n"
     "通道名称取 --robot（命令前后均可），否则 config.ini 的 RobotProfile。\n",
     "Usage: zeltrix-cli export FILE.tox --format csv|json|header [--step MS] [--raw] [--robot FILE]\n"
     "Prints the action document (opened completely, from its own reference pose) on stdout, the same bytes as the\n"
     "workbench's File > Export. Needs no link.\n"
     "Pulse widths are what the robot receives under the robot profile (reversed channels turned around their\n"
     "reference, widths held inside the limits); --raw prints the list's own values. Every format says which\n"
     "values and which profile it holds (the CSV's first line, a note beginning with #; the JSON's values and\n"
     "profile; the comment at the top of the header). A CSV command a spreadsheet would run as a formula\n"
     "(beginning with = + - @) gets a leading apostrophe, which import takes off.\n"
     "csv: the header start_ms,time_ms,one column per channel (\"S\" and its number, then a blank and its name\n"
     "when it has one),easing,command,moves and a line per row, CR LF line ends; the columns are the channels\n"
     "the move rows name, each holding the pulse width held after the row (a channel a row leaves out keeps its\n"
     "value, starting from the reference pose).\n"
     "json: {\"rows\": [...], \"reference\": {...}, \"names\": {...}}.\n"
     "header: a C header for a microcontroller sketch; eased rows are cut into frames of --step MS (10-1000,\n"
     "default 20).\n"
     "Channel names come from --robot (before or after the command word), else RobotProfile of config.ini.\n"},
    {"import",
     "用法：zeltrix-cli import FILE.csv OUT.tox\n"
     "把 export --format csv 格式的 CSV 读成动作文件 OUT（原子写入）。有 moves 列时行只写其中的通道和值已改变的通道。\n"
     "CSV 有误时指出行和列，什么也不写，退出码 2。不需要连接。\n",
     "Usage: zeltrix-cli import FILE.csv OUT.tox\n"
     "Reads a CSV motion as export --format csv writes it into the action document OUT (written atomically). A\n"
     "row names the channels of its moves column and those whose value changed. A malformed CSV is reported\n"
     "with its line and column; nothing is written and the exit status is 2. Needs no link.\n"},
    {"settings",
     "用法：zeltrix-cli LINK settings\n读取控制板设置文件 \"desktop.ini\"，按 set.ini 格式（\"[Config]\" 开头，CR "
     "LF）打印。\n",
     "Usage: zeltrix-cli LINK settings\nReads the board's settings file \"desktop.ini\" and prints it as set.ini "
     "text (\"[Config]\" first, CR LF line ends).\n"},
};

// A linear scan over the range [begin, end), which is short enough that no index is kept. It
// answers the first row whose key equals the given one, or nullptr when none does, including for
// an empty range.
const Text *find(const Text *begin, const Text *end, const QString &key) {
    for (auto t = begin; t != end; ++t) {
        // Compares the QString against a Latin-1 view of the C key without building a temporary
        // QString for each row.
        if (key == QLatin1String(t->key))
            return t;
    }
    return nullptr;
}

} // namespace

// Looks up key in the shared Messages translations rather than in kTexts, so a key such as
// Sysfilecanotdel gets the same wording the window shows.
QString CliTexts::message(const char *key) const {
    return m_messages.GetText(QLatin1String(key));
}

// An unknown key answers the key itself, so a missing row shows up as its key in the output rather
// than as an empty line.
QString CliTexts::text(const QString &key, const QStringList &args) const {
    const Text *t = find(std::begin(kTexts), std::end(kTexts), key);
    if (!t)
        return key;
    // One pass, so that an argument holding "%2" stays as it is.
    const QString pattern = QString::fromUtf8(m_english ? t->en : t->zh);
    QString s;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // n is the digit right after the current character, or -1 when there is no next character
        // or it is not a digit. digitValue() answers -1 for a non-digit, which the range test
        // below then rejects.
        const int n = i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() : -1;
        // Only a single digit counts, from 1 up to the number of arguments given. With two
        // arguments, "%3" is copied as it stands. "%0" and a '%' at the very end are also kept
        // literally. "%12" becomes the first argument followed by "2".
        if (c == QLatin1Char('%') && n >= 1 && n <= args.size()) {
            // The argument is appended as given and never scanned again. With args {"--times",
            // "%1", "1", "999"}, badNumber yields "... from 1 to 999, not "%1"." and the "%1"
            // inside the argument stays as typed.
            s += args.at(n - 1);
            // Skips the digit just used, so the loop resumes right after the placeholder.
            ++i;
        } else {
            // Everything else, including a '%' not followed by a usable digit, is copied
            // unchanged.
            s += c;
        }
    }
    return s;
}

// The program help is the row with the empty key, which commandHelp() also returns for an unknown
// command.
QString CliTexts::programHelp() const {
    return commandHelp(QString());
}

QString CliTexts::commandHelp(const QString &command) const {
    const Text *t = find(std::begin(kHelp), std::end(kHelp), command);
    // An unknown command name falls back to the first row, so "help" for a command without a page
    // prints the program help instead of nothing.
    if (!t)
        t = &kHelp[0];
    // Returns the chosen language column of the page with no argument filling.
    return QString::fromUtf8(m_english ? t->en : t->zh);
}

// Static, so the list needs no Messages or language. It gives every kTexts key in table order, one
// entry per row, and includes no help keys or Messages keys.
QStringList CliTexts::keys() {
    QStringList list;
    for (const Text &t : kTexts)
        list << QLatin1String(t.key);
    return list;
}
