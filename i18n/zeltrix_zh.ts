<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name></name>
    <message id="msg.AGF">
        <source>动作组执行完毕</source>
        <translation>动作组执行完毕</translation>
    </message>
    <message id="msg.AlreadyExistsOverwrite">
        <source>已经存在，是否替换?</source>
        <translation>已经存在，是否替换?</translation>
    </message>
    <message id="msg.CheckUpgrade">
        <source>正在检查更新...</source>
        <translation>正在检查更新...</translation>
    </message>
    <message id="msg.Close">
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message id="msg.CMDnochange">
        <source>舵机的状态未改变，没有必要重复添加。</source>
        <translation>舵机的状态未改变，没有必要重复添加。</translation>
    </message>
    <message id="msg.Connect">
        <source>联机</source>
        <translation>联机</translation>
    </message>
    <message id="msg.Connecting">
        <source>连接中…</source>
        <translation>连接中…</translation>
    </message>
    <message id="msg.Continuetoadd">
        <source>你是否依然要继续添加？</source>
        <translation>你是否依然要继续添加？</translation>
    </message>
    <message id="msg.CyclePlay">
        <source>循环运行</source>
        <translation>循环运行</translation>
    </message>
    <message id="msg.DeleteIt">
        <source>确定要删除吗?</source>
        <translation>确定要删除吗?</translation>
    </message>
    <message id="msg.DisableOK">
        <source>禁用脱机成功</source>
        <translation>禁用脱机成功</translation>
    </message>
    <message id="msg.DisConnect">
        <source>断开</source>
        <translation>断开</translation>
    </message>
    <message id="msg.Dnot5M">
        <source>不要超过5M</source>
        <translation>不要超过5M</translation>
    </message>
    <message id="msg.DownFailed">
        <source>下载失败</source>
        <translation>下载失败</translation>
    </message>
    <message id="msg.DownloadFailed">
        <source>下载失败</source>
        <translation>下载失败</translation>
    </message>
    <message id="msg.DownloadNow">
        <source>正在下载...</source>
        <translation>正在下载...</translation>
    </message>
    <message id="msg.DownOKtis">
        <source>下载完毕</source>
        <translation>下载完毕</translation>
    </message>
    <message id="msg.DownTimeOut">
        <source>下载超时</source>
        <translation>下载超时</translation>
    </message>
    <message id="msg.DoYouDel">
        <source>你确定要删除这个文件吗？</source>
        <translation>你确定要删除这个文件吗？</translation>
    </message>
    <message id="msg.DoYouFormat">
        <source>您确定要格式化吗？这个操作将删掉所有的动作组并恢复到出厂状态。</source>
        <translation>您确定要格式化吗？这个操作将删掉所有的动作组并恢复到出厂状态。</translation>
    </message>
    <message id="msg.EnableOK">
        <source>脱机工作设置成功</source>
        <translation>脱机工作设置成功</translation>
    </message>
    <message id="msg.EnterTimes">
        <source>请输入需要执行的次数(1-999)</source>
        <translation>请输入需要执行的次数(1-999)</translation>
    </message>
    <message id="msg.Exists">
        <source>文件或者文件夹已经存在</source>
        <translation>文件或者文件夹已经存在</translation>
    </message>
    <message id="msg.File">
        <source>文件</source>
        <translation>文件</translation>
    </message>
    <message id="msg.FileAssociationsAdmin">
        <source>请关闭软件，然后右键以管理员身份运行，然后再进行文件关联操作。</source>
        <translation>请关闭软件，然后右键以管理员身份运行，然后再进行文件关联操作。</translation>
    </message>
    <message id="msg.FileDelOK">
        <source>文件删除成功</source>
        <translation>文件删除成功</translation>
    </message>
    <message id="msg.FormatOK">
        <source>格式化成功</source>
        <translation>格式化成功</translation>
    </message>
    <message id="msg.IsNewUser">
        <source>这是一个新用户，你确定要新建用户吗？</source>
        <translation>这是一个新用户，你确定要新建用户吗？</translation>
    </message>
    <message id="msg.Itisthelatestversion">
        <source>已是最新版本！</source>
        <translation>已是最新版本！</translation>
    </message>
    <message id="msg.Listisempty">
        <source>列表为空</source>
        <translation>列表为空</translation>
    </message>
    <message id="msg.mp3nameerro">
        <source>MP3文件名称错误，必须为4位数的数字！</source>
        <translation>MP3文件名称错误，必须为4位数的数字！</translation>
    </message>
    <message id="msg.MPU6050OK">
        <source>防跌倒传感器设置成功</source>
        <translation>防跌倒传感器设置成功</translation>
    </message>
    <message id="msg.NewFolder">
        <source>请输入文件夹名称</source>
        <translation>请输入文件夹名称</translation>
    </message>
    <message id="msg.NewUser">
        <source>新建用户</source>
        <translation>新建用户</translation>
    </message>
    <message id="msg.NoPermission">
        <source>没有权限</source>
        <translation>没有权限</translation>
    </message>
    <message id="msg.Notonline">
        <source>未联机</source>
        <translation>未联机</translation>
    </message>
    <message id="msg.Nrf24L01OK">
        <source>Nrf24L01遥控器设置成功</source>
        <translation>Nrf24L01遥控器设置成功</translation>
    </message>
    <message id="msg.Open">
        <source>打开</source>
        <translation>打开</translation>
    </message>
    <message id="msg.OpenFile">
        <source>打开文件</source>
        <translation>打开文件</translation>
    </message>
    <message id="msg.Play">
        <source>运行</source>
        <translation>运行</translation>
    </message>
    <message id="msg.PlayFinish">
        <source>运行完毕</source>
        <translation>运行完毕</translation>
    </message>
    <message id="msg.PleaseFileName">
        <source>请输入文件名称</source>
        <translation>请输入文件名称</translation>
    </message>
    <message id="msg.PleaseName">
        <source>请输入用户名</source>
        <translation>请输入用户名</translation>
    </message>
    <message id="msg.PS2SetOK">
        <source>PS2设置成功</source>
        <translation>PS2设置成功</translation>
    </message>
    <message id="msg.ReadSetOK">
        <source>读取完成</source>
        <translation>读取完成</translation>
    </message>
    <message id="msg.Retry">
        <source>重试</source>
        <translation>重试</translation>
    </message>
    <message id="msg.ZeltrixFile">
        <source>机器人动作文件</source>
        <translation>机器人动作文件</translation>
    </message>
    <message id="msg.ReadTooLong">
        <source>读取未完成：内容过长或没有结束行，已放弃</source>
        <translation>读取未完成：内容过长或没有结束行，已放弃</translation>
    </message>
    <message id="msg.SelectFolder">
        <source>选择文件夹</source>
        <translation>选择文件夹</translation>
    </message>
    <message id="msg.SendErro">
        <source>发送数据失败</source>
        <translation>发送数据失败</translation>
    </message>
    <message id="msg.StartFormat">
        <source>开始格式化，电路板上LED将会持续快闪，大约需要1分钟。</source>
        <translation>开始格式化，电路板上LED将会持续快闪，大约需要1分钟。</translation>
    </message>
    <message id="msg.Stop">
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message id="msg.Success">
        <source>成功</source>
        <translation>成功</translation>
    </message>
    <message id="msg.Sysfilecanotdel">
        <source>这是系统配置文件，无法删除</source>
        <translation>这是系统配置文件，无法删除</translation>
    </message>
    <message id="msg.Sysfilecanotread">
        <source>这是系统配置文件，无法读取</source>
        <translation>这是系统配置文件，无法读取</translation>
    </message>
    <message id="msg.TCPConnectFailed">
        <source>TCP 连接失败</source>
        <translation>TCP 连接失败</translation>
    </message>
    <message id="msg.TCPConnectOK">
        <source>TCP 连接成功</source>
        <translation>TCP 连接成功</translation>
    </message>
    <message id="msg.UnConnect">
        <source>TCP 未连接</source>
        <translation>TCP 未连接</translation>
    </message>
    <message id="msg.UpdateByPackageManager">
        <source>此程序安装在系统文件夹中，请按安装它的方式升级（Debian 软件包：用系统的软件包管理器）</source>
        <translation>此程序安装在系统文件夹中，请按安装它的方式升级（Debian 软件包：用系统的软件包管理器）</translation>
    </message>
    <message id="msg.Upgrade">
        <source>升级</source>
        <translation>升级</translation>
    </message>
    <message id="msg.UpgradeFailed">
        <source>升级失败，原程序保持不变</source>
        <translation>升级失败，原程序保持不变</translation>
    </message>
    <message id="msg.UpgradeSuccess">
        <source>升级成功</source>
        <translation>升级成功</translation>
    </message>
    <message id="msg.UpOKRboot">
        <source>更新完毕！点击确定立即重启生效</source>
        <translation>更新完毕！点击确定立即重启生效</translation>
    </message>
    <message id="msg.UpdateUnreachable">
        <source>无法连接升级服务器，请稍后重试</source>
        <translation>无法连接升级服务器，请稍后重试</translation>
    </message>
    <message id="msg.UpdateBadAddress">
        <source>升级地址不是 http(s) 地址，请检查 config.ini 中的 UpdateUrl</source>
        <translation>升级地址不是 http(s) 地址，请检查 config.ini 中的 UpdateUrl</translation>
    </message>
    <message id="msg.UpdateNoFile">
        <source>升级说明中没有列出文件，无法升级</source>
        <translation>升级说明中没有列出文件，无法升级</translation>
    </message>
    <message id="msg.UpdateNoDigest">
        <source>升级说明没有给出文件的 SHA256，为安全起见不下载</source>
        <translation>升级说明没有给出文件的 SHA256，为安全起见不下载</translation>
    </message>
    <message id="msg.UpdateBadFileAddress">
        <source>升级文件的地址不是 http(s) 地址，不下载</source>
        <translation>升级文件的地址不是 http(s) 地址，不下载</translation>
    </message>
    <message id="msg.UpdateFileUnreachable">
        <source>升级文件没有完整下载，请稍后重试</source>
        <translation>升级文件没有完整下载，请稍后重试</translation>
    </message>
    <message id="msg.UpdateDigestMismatch">
        <source>下载的文件与升级说明中的 SHA256 不符，已删除，未安装</source>
        <translation>下载的文件与升级说明中的 SHA256 不符，已删除，未安装</translation>
    </message>
    <message id="msg.UpdateTooLarge">
        <source>升级文件超过允许的大小，不下载</source>
        <translation>升级文件超过允许的大小，不下载</translation>
    </message>
    <message id="msg.UpdateCannotWrite">
        <source>无法在程序所在的文件夹中写入升级文件</source>
        <translation>无法在程序所在的文件夹中写入升级文件</translation>
    </message>
    <message id="msg.UpdateStopped">
        <source>下载已停止</source>
        <translation>下载已停止</translation>
    </message>
    <message id="msg.UpdateReadOnlyFolder">
        <source>程序所在的文件夹不可写，此程序无法自行升级</source>
        <translation>程序所在的文件夹不可写，此程序无法自行升级</translation>
    </message>
    <message id="msg.UpgradeNotRestored">
        <source>升级失败，原程序也未能放回：它保存在同一文件夹中，文件名以 .~bak 结尾，请手动改回原名</source>
        <translation>升级失败，原程序也未能放回：它保存在同一文件夹中，文件名以 .~bak 结尾，请手动改回原名</translation>
    </message>
    <message id="msg.UpgradeNextStart">
        <source>升级成功，新版本将在下次启动时运行</source>
        <translation>升级成功，新版本将在下次启动时运行</translation>
    </message>
    <message id="msg.UpgradeStartByHand">
        <source>升级成功，但新版本未能启动，请手动重新启动程序</source>
        <translation>升级成功，但新版本未能启动，请手动重新启动程序</translation>
    </message>
    <message id="msg.CannotReadFile">
        <source>无法读取文件 %1</source>
        <translation>无法读取文件 %1</translation>
    </message>
    <message id="msg.CannotWriteFile">
        <source>无法写入文件 %1</source>
        <translation>无法写入文件 %1</translation>
    </message>
    <message id="msg.CloudBusy">
        <source>云存储正忙，请稍后再试</source>
        <translation>云存储正忙，请稍后再试</translation>
    </message>
    <message id="msg.CloudChecking">
        <source>正在连接云存储…</source>
        <translation>正在连接云存储…</translation>
    </message>
    <message id="msg.CloudEmptyFolder">
        <source>此文件夹为空</source>
        <translation>此文件夹为空</translation>
    </message>
    <message id="msg.CloudLoginFailed">
        <source>云存储登录失败：%1</source>
        <translation>云存储登录失败：%1</translation>
    </message>
    <message id="msg.CloudMovePartial">
        <source>无法重命名文件夹 %1（%2），部分文件已移动，请检查两个文件夹</source>
        <translation>无法重命名文件夹 %1（%2），部分文件已移动，请检查两个文件夹</translation>
    </message>
    <message id="msg.CloudMoveUndone">
        <source>无法重命名 %1：%2，没有做任何改动</source>
        <translation>无法重命名 %1：%2，没有做任何改动</translation>
    </message>
    <message id="msg.CloudNameUnsafe">
        <source>以下云端名称不能保存到所选文件夹，已跳过：%1</source>
        <translation>以下云端名称不能保存到所选文件夹，已跳过：%1</translation>
    </message>
    <message id="msg.CloudNoAccount">
        <source>没有设置云存储账号（见说明文件的云存储一节）</source>
        <translation>没有设置云存储账号（见说明文件的云存储一节）</translation>
    </message>
    <message id="msg.CloudNoConnection">
        <source>无法连接云存储</source>
        <translation>无法连接云存储</translation>
    </message>
    <message id="msg.CloudNotConnected">
        <source>未连接云存储：%1</source>
        <translation>未连接云存储：%1</translation>
    </message>
    <message id="msg.CloudNotLoggedIn">
        <source>请输入用户名并点击登陆</source>
        <translation>请输入用户名并点击登陆</translation>
    </message>
    <message id="msg.CloudRefused">
        <source>服务器拒绝了请求（HTTP %1）</source>
        <translation>服务器拒绝了请求（HTTP %1）</translation>
    </message>
    <message id="msg.CloudRequestFailed">
        <source>操作失败：%1</source>
        <translation>操作失败：%1</translation>
    </message>
    <message id="msg.TransferCancel">
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message id="msg.TransferCancelled">
        <source>已取消</source>
        <translation>已取消</translation>
    </message>
    <message id="msg.TransferColName">
        <source>名称</source>
        <translation>名称</translation>
    </message>
    <message id="msg.TransferColProgress">
        <source>进度</source>
        <translation>进度</translation>
    </message>
    <message id="msg.TransferColState">
        <source>状态</source>
        <translation>状态</translation>
    </message>
    <message id="msg.TransferDone">
        <source>完成</source>
        <translation>完成</translation>
    </message>
    <message id="msg.TransferDownload">
        <source>下载</source>
        <translation>下载</translation>
    </message>
    <message id="msg.TransferFailed">
        <source>%1 传输失败：%2</source>
        <translation>%1 传输失败：%2</translation>
    </message>
    <message id="msg.TransferFailedState">
        <source>失败：%1</source>
        <translation>失败：%1</translation>
    </message>
    <message id="msg.TransferNotStarted">
        <source>无法启动传输任务</source>
        <translation>无法启动传输任务</translation>
    </message>
    <message id="msg.TransferRunning">
        <source>传输中</source>
        <translation>传输中</translation>
    </message>
    <message id="msg.TransferUpload">
        <source>上传</source>
        <translation>上传</translation>
    </message>
    <message id="msg.TransferWaiting">
        <source>等待</source>
        <translation>等待</translation>
    </message>
    <message id="msg.TransferSummary">
        <source>已完成 %1 个（%2），失败 %3 个，已取消 %4 个</source>
        <translation>已完成 %1 个（%2），失败 %3 个，已取消 %4 个</translation>
    </message>
    <message id="msg.TransferClear">
        <source>清除</source>
        <translation>清除</translation>
    </message>
    <message id="msg.CloudBadBucket">
        <source>存储空间名称无效：&quot;%1&quot;（3-255 个字符：小写字母、数字、&quot;_&quot;、&quot;-&quot;，以小写字母或数字开头）</source>
        <translation>存储空间名称无效：&quot;%1&quot;（3-255 个字符：小写字母、数字、&quot;_&quot;、&quot;-&quot;，以小写字母或数字开头）</translation>
    </message>
    <message id="msg.CloudBadEndpoint">
        <source>云存储地址无效：&quot;%1&quot;</source>
        <translation>云存储地址无效：&quot;%1&quot;</translation>
    </message>
    <message id="msg.CloudBadProxy">
        <source>代理应为 http://HOST:PORT，而不是 &quot;%1&quot;</source>
        <translation>代理应为 http://HOST:PORT，而不是 &quot;%1&quot;</translation>
    </message>
    <message id="msg.CloudBroken">
        <source>传输中断</source>
        <translation>传输中断</translation>
    </message>
    <message id="msg.CloudUnexpected">
        <source>云存储的回答无法读取</source>
        <translation>云存储的回答无法读取</translation>
    </message>
    <message id="msg.CloudReplaceLocal">
        <source>本地文件 %1 已存在，是否替换？</source>
        <translation>本地文件 %1 已存在，是否替换？</translation>
    </message>
    <message id="msg.CloudReplace">
        <source>替换</source>
        <translation>替换</translation>
    </message>
    <message id="msg.CloudSkip">
        <source>跳过</source>
        <translation>跳过</translation>
    </message>
    <message id="msg.CloudReplaceAll">
        <source>全部替换</source>
        <translation>全部替换</translation>
    </message>
    <message id="msg.CloudSkipAll">
        <source>全部跳过</source>
        <translation>全部跳过</translation>
    </message>
    <message id="msg.CloudUploadBack">
        <source>是否把它上传回云端 %1？</source>
        <translation>是否把它上传回云端 %1？</translation>
    </message>
    <message id="cap.LabelMaster.Text">
        <source>全部舵机</source>
        <translation>全部舵机</translation>
    </message>
    <message id="cap.CheckMasterOffset.Text">
        <source>偏移</source>
        <translation>偏移</translation>
    </message>
    <message id="cap.Menunew.Text">
        <source>新建</source>
        <translation>新建</translation>
    </message>
    <message id="cap.CheckQuietNotices.Text">
        <source>安静提示（完成消息只显示在状态栏）</source>
        <translation>安静提示（完成消息只显示在状态栏）</translation>
    </message>
    <message id="cap.btnaddcmd.ToolTip">
        <source>把当前姿势加到列表末尾</source>
        <translation>把当前姿势加到列表末尾</translation>
    </message>
    <message id="cap.btnchangcmd.ToolTip">
        <source>用当前姿势替换选中的行</source>
        <translation>用当前姿势替换选中的行</translation>
    </message>
    <message id="cap.btncmdInsert.ToolTip">
        <source>把当前姿势插入到选中的行之前</source>
        <translation>把当前姿势插入到选中的行之前</translation>
    </message>
    <message id="cap.btndown.ToolTip">
        <source>把列表下载到控制板，作为新的动作组</source>
        <translation>把列表下载到控制板，作为新的动作组</translation>
    </message>
    <message id="cap.btnplay.ToolTip">
        <source>运行列表一次（再按一次停止）</source>
        <translation>运行列表一次（再按一次停止）</translation>
    </message>
    <message id="cap.btncplay.ToolTip">
        <source>循环运行列表（再按一次停止）</source>
        <translation>循环运行列表（再按一次停止）</translation>
    </message>
    <message id="cap.btnmp3led.ToolTip">
        <source>切换 MP3 与 LED 行</source>
        <translation>切换 MP3 与 LED 行</translation>
    </message>
    <message id="cap.btnmp3paly.ToolTip">
        <source>立即播放这首 MP3</source>
        <translation>立即播放这首 MP3</translation>
    </message>
    <message id="cap.btnmp3palyadd.ToolTip">
        <source>把“播放 MP3”行加到列表</source>
        <translation>把“播放 MP3”行加到列表</translation>
    </message>
    <message id="cap.btnmp3stop.ToolTip">
        <source>立即停止 MP3</source>
        <translation>立即停止 MP3</translation>
    </message>
    <message id="cap.btnmp3stopadd.ToolTip">
        <source>把“停止 MP3”行加到列表</source>
        <translation>把“停止 MP3”行加到列表</translation>
    </message>
    <message id="cap.CornerL.ToolTip">
        <source>左 LED 开/关</source>
        <translation>左 LED 开/关</translation>
    </message>
    <message id="cap.CornerR.ToolTip">
        <source>右 LED 开/关</source>
        <translation>右 LED 开/关</translation>
    </message>
    <message id="cap.Button11.ToolTip">
        <source>把 LED 行加到列表</source>
        <translation>把 LED 行加到列表</translation>
    </message>
    <message id="cap.btnstop.ToolTip">
        <source>停止一切：运行、下载和舵机（Esc）</source>
        <translation>停止一切：运行、下载和舵机（Esc）</translation>
    </message>
    <message id="cap.ButtonOpenClose.ToolTip">
        <source>连接或断开所选端口</source>
        <translation>连接或断开所选端口</translation>
    </message>
    <message id="cap.btnaddcmd.Text">
        <source>增加</source>
        <translation>增加</translation>
    </message>
    <message id="cap.BtnBucketList.Text">
        <source>根目录</source>
        <translation>根目录</translation>
    </message>
    <message id="cap.btnCancel.Text">
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message id="cap.btnchangcmd.Text">
        <source>修改</source>
        <translation>修改</translation>
    </message>
    <message id="cap.BtnClose.Text">
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message id="cap.btncmdInsert.Text">
        <source>插入</source>
        <translation>插入</translation>
    </message>
    <message id="cap.btncplay.Text">
        <source>循环运行</source>
        <translation>循环运行</translation>
    </message>
    <message id="cap.btndown.Text">
        <source>下载</source>
        <translation>下载</translation>
    </message>
    <message id="cap.btnhomefolder.Text">
        <source>用户目录</source>
        <translation>用户目录</translation>
    </message>
    <message id="cap.btnlogin.Text">
        <source>登陆</source>
        <translation>登陆</translation>
    </message>
    <message id="cap.btnmp3paly.Text">
        <source>播放</source>
        <translation>播放</translation>
    </message>
    <message id="cap.btnmp3stop.Text">
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message id="cap.BtnNewFolder.Text">
        <source>新建文件夹</source>
        <translation>新建文件夹</translation>
    </message>
    <message id="cap.btnopenwithcmd.Text">
        <source>导入到命令列表</source>
        <translation>导入到命令列表</translation>
    </message>
    <message id="cap.btnplay.Text">
        <source>运行</source>
        <translation>运行</translation>
    </message>
    <message id="cap.btnreadallset.Text">
        <source>读取所有的设置</source>
        <translation>读取所有的设置</translation>
    </message>
    <message id="cap.btnstop.Text">
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message id="cap.Btnthisfile.Text">
        <source>上传当前文件</source>
        <translation>上传当前文件</translation>
    </message>
    <message id="cap.BtnUpdate.Text">
        <source>检测升级</source>
        <translation>检测升级</translation>
    </message>
    <message id="cap.BtnUpLevel.Text">
        <source>向上</source>
        <translation>向上</translation>
    </message>
    <message id="cap.BtnUpload.Text">
        <source>上传文件</source>
        <translation>上传文件</translation>
    </message>
    <message id="cap.btnyes.Text">
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message id="cap.Button5.Text">
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message id="cap.ButtonOpenClose.Text">
        <source>联机</source>
        <translation>联机</translation>
    </message>
    <message id="cap.CheckBox1JD.Text">
        <source>显示为角度</source>
        <translation>显示为角度</translation>
    </message>
    <message id="cap.CheckBoxagf.Text">
        <source>不提示动作组执行完毕</source>
        <translation>不提示动作组执行完毕</translation>
    </message>
    <message id="cap.colfilename.Header">
        <source>文件名</source>
        <translation>文件名</translation>
    </message>
    <message id="cap.colfilesize.Header">
        <source>大小</source>
        <translation>大小</translation>
    </message>
    <message id="cap.ColumnCmd.Header">
        <source>命令</source>
        <translation>命令</translation>
    </message>
    <message id="cap.ColumnIdent.Header">
        <source>序号</source>
        <translation>序号</translation>
    </message>
    <message id="cap.editmp3name.Text">
        <source>0001</source>
        <translation>0001</translation>
    </message>
    <message id="cap.itemclear.Text">
        <source>清空</source>
        <translation>清空</translation>
    </message>
    <message id="cap.ItemCopy.Text">
        <source>复制</source>
        <translation>复制</translation>
    </message>
    <message id="cap.ItemDelete.Text">
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message id="cap.ItemReplace.Text">
        <source>替换</source>
        <translation>替换</translation>
    </message>
    <message id="cap.Label12.Text">
        <source>当前值</source>
        <translation>当前值</translation>
    </message>
    <message id="cap.label123.Text">
        <source>设置值</source>
        <translation>设置值</translation>
    </message>
    <message id="cap.Label3.Text">
        <source>延迟发送</source>
        <translation>延迟发送</translation>
    </message>
    <message id="cap.Label4.Text">
        <source>串口1波特率</source>
        <translation>串口1波特率</translation>
    </message>
    <message id="cap.Label5.Text">
        <source>串口2波特率</source>
        <translation>串口2波特率</translation>
    </message>
    <message id="cap.labtime.Text">
        <source>时间</source>
        <translation>时间</translation>
    </message>
    <message id="cap.Menu2_17dof.Text">
        <source>17DOF人形布局</source>
        <translation>17DOF人形布局</translation>
    </message>
    <message id="cap.Menu2_arm.Text">
        <source>机械臂布局</source>
        <translation>机械臂布局</translation>
    </message>
    <message id="cap.Menu2_Hexapod.Text">
        <source>六足机器人布局</source>
        <translation>六足机器人布局</translation>
    </message>
    <message id="cap.Menu2_Move.Text">
        <source>设置面板</source>
        <translation>设置面板</translation>
    </message>
    <message id="cap.Menu2_Reset.Text">
        <source>重置面板</source>
        <translation>重置面板</translation>
    </message>
    <message id="cap.Menu_file.Text">
        <source>文件</source>
        <translation>文件</translation>
    </message>
    <message id="cap.Menu_help.Text">
        <source>帮助</source>
        <translation>帮助</translation>
    </message>
    <message id="cap.Menu_tool.Text">
        <source>工具</source>
        <translation>工具</translation>
    </message>
    <message id="cap.Menuabout.Text">
        <source>关于</source>
        <translation>关于</translation>
    </message>
    <message id="cap.MenuChinese.Text">
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message id="cap.Menuclose.Text">
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message id="cap.MenuEnglish.Text">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="cap.Menuexit.Text">
        <source>退出</source>
        <translation>退出</translation>
    </message>
    <message id="cap.Menufiledel.Text">
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message id="cap.Menufiledelall.Text">
        <source>格式化</source>
        <translation>格式化</translation>
    </message>
    <message id="cap.Menufileguanlian.Text">
        <source>关联</source>
        <translation>关联</translation>
    </message>
    <message id="cap.menufilenosetoffline.Text">
        <source>禁用脱机</source>
        <translation>禁用脱机</translation>
    </message>
    <message id="cap.Menufileopen.Text">
        <source>读取</source>
        <translation>读取</translation>
    </message>
    <message id="cap.menufileRefresh.Text">
        <source>刷新</source>
        <translation>刷新</translation>
    </message>
    <message id="cap.menufilerun.Text">
        <source>执行</source>
        <translation>执行</translation>
    </message>
    <message id="cap.menufilesetoffline.Text">
        <source>设置为脱机执行</source>
        <translation>设置为脱机执行</translation>
    </message>
    <message id="cap.Menuhelp.Text">
        <source>帮助</source>
        <translation>帮助</translation>
    </message>
    <message id="cap.Menuhome.Text">
        <source>官网</source>
        <translation>官网</translation>
    </message>
    <message id="cap.MenuItem11.Text">
        <source>加载文件为相对值</source>
        <translation>加载文件为相对值</translation>
    </message>
    <message id="cap.MenuItem13.Text">
        <source>清空</source>
        <translation>清空</translation>
    </message>
    <message id="cap.MenuItem2.Text">
        <source>-</source>
        <translation>-</translation>
    </message>
    <message id="cap.MenuItem8.Text">
        <source>设置为参考状态</source>
        <translation>设置为参考状态</translation>
    </message>
    <message id="cap.MenuItem9.Text">
        <source>恢复到参考状态</source>
        <translation>恢复到参考状态</translation>
    </message>
    <message id="cap.MenuMirrorLR.Text">
        <source>镜像：左 → 右</source>
        <translation>镜像：左 → 右</translation>
    </message>
    <message id="cap.MenuMirrorRL.Text">
        <source>镜像：右 → 左</source>
        <translation>镜像：右 → 左</translation>
    </message>
    <message id="cap.MenuMirrorSwap.Text">
        <source>左右互换</source>
        <translation>左右互换</translation>
    </message>
    <message id="cap.ItemPlayFrom.Text">
        <source>从此行播放</source>
        <translation>从此行播放</translation>
    </message>
    <message id="cap.ItemLoopRows.Text">
        <source>循环播放选中的行</source>
        <translation>循环播放选中的行</translation>
    </message>
    <message id="cap.MenuItemDel.Text">
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message id="cap.MenuItemDown.Text">
        <source>下载</source>
        <translation>下载</translation>
    </message>
    <message id="cap.MenuItemRefresh.Text">
        <source>刷新</source>
        <translation>刷新</translation>
    </message>
    <message id="cap.MenuItemRename.Text">
        <source>重命名</source>
        <translation>重命名</translation>
    </message>
    <message id="cap.MenuLang.Text">
        <source>语言</source>
        <translation>语言</translation>
    </message>
    <message id="cap.Menunrf24l01.Text">
        <source>Nrf24L01遥控器设置</source>
        <translation>Nrf24L01遥控器设置</translation>
    </message>
    <message id="cap.Menuopen.Text">
        <source>打开</source>
        <translation>打开</translation>
    </message>
    <message id="cap.Menups2.Text">
        <source>PS2手柄</source>
        <translation>PS2手柄</translation>
    </message>
    <message id="cap.Menureadfilecopy.Text">
        <source>复制</source>
        <translation>复制</translation>
    </message>
    <message id="cap.Menusave.Text">
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message id="cap.Menusaveas.Text">
        <source>另存为</source>
        <translation>另存为</translation>
    </message>
    <message id="cap.Menusetting.Text">
        <source>设置</source>
        <translation>设置</translation>
    </message>
    <message id="cap.MenuUpdate.Text">
        <source>升级</source>
        <translation>升级</translation>
    </message>
    <message id="cap.ps2btnok.Text">
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message id="cap.setbtnok.Text">
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message id="cap.StringColumn1.Header">
        <source>序号</source>
        <translation>序号</translation>
    </message>
    <message id="cap.StringColumn2.Header">
        <source>命令</source>
        <translation>命令</translation>
    </message>
    <message id="cap.Tabcmd.Text">
        <source>命令列表</source>
        <translation>命令列表</translation>
    </message>
    <message id="cap.Tabfile.Text">
        <source>文件</source>
        <translation>文件</translation>
    </message>
    <message id="cap.Tabyun.Text">
        <source>云存储</source>
        <translation>云存储</translation>
    </message>
    <message id="win.CloseNotSaved">
        <source>布局和文件列表没有保存。再次关闭将不保存而退出。</source>
        <translation>布局和文件列表没有保存。再次关闭将不保存而退出。</translation>
    </message>
    <message id="win.CannotOpenSerial">
        <source>无法打开串口 %1：%2</source>
        <translation>无法打开串口 %1：%2</translation>
    </message>
    <message id="win.NotConnected">
        <source>未连接</source>
        <translation>未连接</translation>
    </message>
    <message id="win.ConnectedTo">
        <source>已连接：%1</source>
        <translation>已连接：%1</translation>
    </message>
    <message id="win.Downloading">
        <source>正在下载动作组 %1%</source>
        <translation>正在下载动作组 %1%</translation>
    </message>
    <message id="win.Reading">
        <source>正在读取 %1</source>
        <translation>正在读取 %1</translation>
    </message>
    <message id="win.ReadingSettings">
        <source>正在读取控制板设置</source>
        <translation>正在读取控制板设置</translation>
    </message>
    <message id="win.EditorOK">
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message id="win.EditorCancel">
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message id="win.HelpAt">
        <source>无法启动浏览器。帮助页面在：%1</source>
        <translation>无法启动浏览器。帮助页面在：%1</translation>
    </message>
    <message id="win.ClampedRows">
        <source>这些行超出机器人配置的限位，按限位发送（行: 通道 要求值 -&gt; 发送值）：
%1</source>
        <translation>这些行超出机器人配置的限位，按限位发送（行: 通道 要求值 -&gt; 发送值）：
%1</translation>
    </message>
    <message id="win.AccServoPulse">
        <source>舵机 %1 脉宽</source>
        <translation>舵机 %1 脉宽</translation>
    </message>
    <message id="win.AccServoRelative">
        <source>舵机 %1 相对值</source>
        <translation>舵机 %1 相对值</translation>
    </message>
    <message id="win.AccServoSlider">
        <source>舵机 %1 滑块</source>
        <translation>舵机 %1 滑块</translation>
    </message>
    <message id="win.AccCommandList">
        <source>命令列表</source>
        <translation>命令列表</translation>
    </message>
    <message id="win.FileTabNotConnected">
        <source>未连接控制板：联机后点“刷新”列出它的文件。</source>
        <translation>未连接控制板：联机后点“刷新”列出它的文件。</translation>
    </message>
    <message id="msg.Edit">
        <source>编辑</source>
        <translation>编辑</translation>
    </message>
    <message id="msg.Undo">
        <source>撤销</source>
        <translation>撤销</translation>
    </message>
    <message id="msg.Redo">
        <source>重做</source>
        <translation>重做</translation>
    </message>
    <message id="msg.RowControlChar">
        <source>%1 第 %2 行含有控制字符，已拒绝，列表未改动：%3</source>
        <translation>%1 第 %2 行含有控制字符，已拒绝，列表未改动：%3</translation>
    </message>
    <message id="msg.RowNotARow">
        <source>%1 第 %2 行不是列表可含的行（动作、MP3 或 LED 行），板上命令请用各自的按钮；已拒绝，列表未改动：%3</source>
        <translation>%1 第 %2 行不是列表可含的行（动作、MP3 或 LED 行），板上命令请用各自的按钮；已拒绝，列表未改动：%3</translation>
    </message>
    <message id="msg.LineNotARow">
        <source>不是动作、MP3 或 LED 行的列表行未发送：%1</source>
        <translation>不是动作、MP3 或 LED 行的列表行未发送：%1</translation>
    </message>
    <message id="msg.RowMoveTime">
        <source>%1 第 %2 行的运动时间超出 0..%3 ms，已拒绝，列表未改动：%4</source>
        <translation>%1 第 %2 行的运动时间超出 0..%3 ms，已拒绝，列表未改动：%4</translation>
    </message>
    <message id="msg.TimeControlChar">
        <source>时间框含有控制字符，未添加或修改任何行：%1</source>
        <translation>时间框含有控制字符，未添加或修改任何行：%1</translation>
    </message>
    <message id="msg.TimeRange">
        <source>运动时间须在 0..%1 ms 之间，未添加或修改任何行：%2</source>
        <translation>运动时间须在 0..%1 ms 之间，未添加或修改任何行：%2</translation>
    </message>
    <message id="msg.SourceEditor">
        <source>文本编辑器</source>
        <translation>文本编辑器</translation>
    </message>
    <message id="msg.SourceReadBack">
        <source>读回的动作组</source>
        <translation>读回的动作组</translation>
    </message>
    <message id="msg.SourceClipboard">
        <source>剪贴板</source>
        <translation>剪贴板</translation>
    </message>
    <message id="msg.LineControlChar">
        <source>含有控制字符的命令未发送。</source>
        <translation>含有控制字符的命令未发送。</translation>
    </message>
    <message id="msg.LineMalformedMove">
        <source>板子可能误读的动作行（含符号、空格或过长的数字）未发送。</source>
        <translation>板子可能误读的动作行（含符号、空格或过长的数字）未发送。</translation>
    </message>
    <message id="msg.KeyMoveUnbounded">
        <source>“%1”的命令含有动作，但不是单独的动作行，无法按机器人配置限位；未发送。</source>
        <translation>“%1”的命令含有动作，但不是单独的动作行，无法按机器人配置限位；未发送。</translation>
    </message>
    <message id="msg.LinePulseRange">
        <source>脉宽超出 500..2500 的命令未发送。</source>
        <translation>脉宽超出 500..2500 的命令未发送。</translation>
    </message>
    <message id="msg.ReferenceClamped">
        <source>%1：通道 %2 的参考位置超出 500..2500，已限制到范围内。</source>
        <translation>%1：通道 %2 的参考位置超出 500..2500，已限制到范围内。</translation>
    </message>
    <message id="msg.EaseStepWidened">
        <source>较长的缓动行已按更宽的步长分段。</source>
        <translation>较长的缓动行已按更宽的步长分段。</translation>
    </message>
    <message id="msg.EaseListLimit">
        <source>缓动子行已达上限，其余缓动行按线性发送。</source>
        <translation>缓动子行已达上限，其余缓动行按线性发送。</translation>
    </message>
    <message id="msg.Easing">
        <source>缓动</source>
        <translation>缓动</translation>
    </message>
    <message id="msg.EaseLinear">
        <source>线性</source>
        <translation>线性</translation>
    </message>
    <message id="msg.EaseInOut">
        <source>缓入缓出</source>
        <translation>缓入缓出</translation>
    </message>
    <message id="msg.EaseIn">
        <source>缓入</source>
        <translation>缓入</translation>
    </message>
    <message id="msg.EaseOut">
        <source>缓出</source>
        <translation>缓出</translation>
    </message>
    <message id="msg.EaseStep">
        <source>缓动步长(ms)</source>
        <translation>缓动步长(ms)</translation>
    </message>
    <message id="msg.VerifyOption">
        <source>下载后校验</source>
        <translation>下载后校验</translation>
    </message>
    <message id="msg.VerifyOK">
        <source>校验通过：控制板保存的动作组 %1 与下载的一致</source>
        <translation>校验通过：控制板保存的动作组 %1 与下载的一致</translation>
    </message>
    <message id="msg.VerifyMismatch">
        <source>校验失败：动作组 %1 的第 %2 行不一致。发送：%3 控制板：%4</source>
        <translation>校验失败：动作组 %1 的第 %2 行不一致。发送：%3 控制板：%4</translation>
    </message>
    <message id="msg.VerifyMissing">
        <source>(无)</source>
        <translation>(无)</translation>
    </message>
    <message id="msg.VerifyNoAnswer">
        <source>校验失败：控制板没有返回动作组 %1</source>
        <translation>校验失败：控制板没有返回动作组 %1</translation>
    </message>
    <message id="msg.VerifyMismatchSubRow">
        <source>校验失败：动作组 %1 的第 %2 行（第 %5 个子行，共 %6 个）不一致。发送：%3 控制板：%4</source>
        <translation>校验失败：动作组 %1 的第 %2 行（第 %5 个子行，共 %6 个）不一致。发送：%3 控制板：%4</translation>
    </message>
    <message id="msg.DownEarlyAnswer">
        <source>下载失败：控制板只确认了 %2 行中的 %1 行就报告已保存</source>
        <translation>下载失败：控制板只确认了 %2 行中的 %1 行就报告已保存</translation>
    </message>
    <message id="msg.DownStopped">
        <source>下载已停止：控制板把 %2 行中已发送的前 %1 行存为动作组 %3。要删除这个不完整的动作组吗？</source>
        <translation>下载已停止：控制板把 %2 行中已发送的前 %1 行存为动作组 %3。要删除这个不完整的动作组吗？</translation>
    </message>
    <message id="msg.DownStoppedNothing">
        <source>下载已停止：还没有发送任何行，控制板没有保存这个列表的内容。</source>
        <translation>下载已停止：还没有发送任何行，控制板没有保存这个列表的内容。</translation>
    </message>
    <message id="msg.DownStoppedUnknown">
        <source>下载已停止：已发送 %2 行中的 %1 行，但控制板没有说明存为哪个动作组。请在文件列表中查看并删除这个不完整的动作组。</source>
        <translation>下载已停止：已发送 %2 行中的 %1 行，但控制板没有说明存为哪个动作组。请在文件列表中查看并删除这个不完整的动作组。</translation>
    </message>
    <message id="msg.DownTooLarge">
        <source>列表下载为 %1 行（%2 字节），超过控制板一次下载保存的 %3 行（%4 字节）：没有发送任何内容。</source>
        <translation>列表下载为 %1 行（%2 字节），超过控制板一次下载保存的 %3 行（%4 字节）：没有发送任何内容。</translation>
    </message>
    <message id="msg.ReadStalled">
        <source>读取已放弃：控制板 %1 秒内没有发来下一行，已读到的行不完整</source>
        <translation>读取已放弃：控制板 %1 秒内没有发来下一行，已读到的行不完整</translation>
    </message>
    <message id="msg.ReadLinkLost">
        <source>读取已放弃：连接已断开，已读到的行不完整</source>
        <translation>读取已放弃：连接已断开，已读到的行不完整</translation>
    </message>
    <message id="msg.ReadIncomplete">
        <source>读取没有完成：这些行不完整，不会导入到命令列表</source>
        <translation>读取没有完成：这些行不完整，不会导入到命令列表</translation>
    </message>
    <message id="msg.FileListSkipped">
        <source>%1 个控制板文件的名称含控制字符，未列出：%2</source>
        <translation>%1 个控制板文件的名称含控制字符，未列出：%2</translation>
    </message>
    <message id="msg.MotionTip">
        <source>舵机 %1：%2 ms，%3</source>
        <translation>舵机 %1：%2 ms，%3</translation>
    </message>
    <message id="msg.MotionView">
        <source>运动曲线</source>
        <translation>运动曲线</translation>
    </message>
    <message id="msg.MotionShowStill">
        <source>显示 %1 个静止的</source>
        <translation>显示 %1 个静止的</translation>
    </message>
    <message id="msg.MotionHideStill">
        <source>隐藏静止的（%1）</source>
        <translation>隐藏静止的（%1）</translation>
    </message>
    <message id="msg.FileCannotOpen">
        <source>无法打开“%1”：%2</source>
        <translation>无法打开“%1”：%2</translation>
    </message>
    <message id="msg.FileCannotRead">
        <source>无法读取“%1”：%2</source>
        <translation>无法读取“%1”：%2</translation>
    </message>
    <message id="msg.FileNotAction">
        <source>“%1”不是动作文件（%2），没有做任何改动。</source>
        <translation>“%1”不是动作文件（%2），没有做任何改动。</translation>
    </message>
    <message id="msg.FileRowCannotOpen">
        <source>无法打开“%1”：第 %2 行“%3”在“%4”处无法转换（需要 1 到 32 的通道号和整数），没有做任何改动。</source>
        <translation>无法打开“%1”：第 %2 行“%3”在“%4”处无法转换（需要 1 到 32 的通道号和整数），没有做任何改动。</translation>
    </message>
    <message id="msg.FileRowCannotSave">
        <source>无法保存“%1”：第 %2 行“%3”在“%4”处无法转换（需要 1 到 32 的通道号和整数），没有做任何改动。</source>
        <translation>无法保存“%1”：第 %2 行“%3”在“%4”处无法转换（需要 1 到 32 的通道号和整数），没有做任何改动。</translation>
    </message>
    <message id="msg.FileCannotSave">
        <source>无法保存“%1”：%2。磁盘上的文件没有改变。</source>
        <translation>无法保存“%1”：%2。磁盘上的文件没有改变。</translation>
    </message>
    <message id="msg.SaveChanges">
        <source>命令列表已修改，是否保存？</source>
        <translation>命令列表已修改，是否保存？</translation>
    </message>
    <message id="msg.SaveChangesSave">
        <source>保存</source>
        <translation>保存</translation>
    </message>
    <message id="msg.SaveChangesDiscard">
        <source>不保存</source>
        <translation>不保存</translation>
    </message>
    <message id="msg.AssociationFailed">
        <source>无法注册文件关联：%1</source>
        <translation>无法注册文件关联：%1</translation>
    </message>
    <message id="msg.RobotProfileMenu">
        <source>机器人配置…</source>
        <translation>机器人配置…</translation>
    </message>
    <message id="msg.RobotProfileTitle">
        <source>机器人配置</source>
        <translation>机器人配置</translation>
    </message>
    <message id="msg.ProfileColName">
        <source>名称</source>
        <translation>名称</translation>
    </message>
    <message id="msg.ProfileColMin">
        <source>最小</source>
        <translation>最小</translation>
    </message>
    <message id="msg.ProfileColMax">
        <source>最大</source>
        <translation>最大</translation>
    </message>
    <message id="msg.ProfileColReverse">
        <source>反向</source>
        <translation>反向</translation>
    </message>
    <message id="msg.ProfileColMirror">
        <source>镜像</source>
        <translation>镜像</translation>
    </message>
    <message id="msg.ProfileColSign">
        <source>符号</source>
        <translation>符号</translation>
    </message>
    <message id="msg.ProfileLoad">
        <source>载入…</source>
        <translation>载入…</translation>
    </message>
    <message id="msg.ProfileSave">
        <source>保存…</source>
        <translation>保存…</translation>
    </message>
    <message id="msg.ProfilePreset">
        <source>预设…</source>
        <translation>预设…</translation>
    </message>
    <message id="msg.PresetHexapod">
        <source>六足机器人</source>
        <translation>六足机器人</translation>
    </message>
    <message id="msg.PresetHumanoid17">
        <source>17自由度人形</source>
        <translation>17自由度人形</translation>
    </message>
    <message id="msg.PresetArm">
        <source>机械臂</source>
        <translation>机械臂</translation>
    </message>
    <message id="msg.ProfileFilter">
        <source>机器人配置 (*.zrobot)</source>
        <translation>机器人配置 (*.zrobot)</translation>
    </message>
    <message id="msg.ProfileCannotRead">
        <source>无法读取机器人配置：%1</source>
        <translation>无法读取机器人配置：%1</translation>
    </message>
    <message id="msg.ProfileBadValues">
        <source>机器人配置 %1 没有完全按原样读取，处理如下：
%2</source>
        <translation>机器人配置 %1 没有完全按原样读取，处理如下：
%2</translation>
    </message>
    <message id="msg.ProfileCannotSave">
        <source>机器人配置没有保存：%1</source>
        <translation>机器人配置没有保存：%1</translation>
    </message>
    <message id="msg.ProfileFromFile">
        <source>文件：%1</source>
        <translation>文件：%1</translation>
    </message>
    <message id="msg.ProfileNoFile">
        <source>未保存到文件：按“确定”后保存在设置文件夹中，下次启动时继续使用</source>
        <translation>未保存到文件：按“确定”后保存在设置文件夹中，下次启动时继续使用</translation>
    </message>
    <message id="msg.ProfileStartUnreadable">
        <source>无法载入机器人配置，当前没有限位、没有反向通道：%1</source>
        <translation>无法载入机器人配置，当前没有限位、没有反向通道：%1</translation>
    </message>
    <message id="msg.ExportNoMoves">
        <source>列表中没有动作行，无法写成 C 头文件。</source>
        <translation>列表中没有动作行，无法写成 C 头文件。</translation>
    </message>
    <message id="msg.ExportTooLong">
        <source>列表播放时间太长，C 头文件的开始时间超出 32 位。</source>
        <translation>列表播放时间太长，C 头文件的开始时间超出 32 位。</translation>
    </message>
    <message id="msg.ExportDone">
        <source>已导出：%1</source>
        <translation>已导出：%1</translation>
    </message>
    <message id="msg.ExportCsvFilter">
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message id="msg.ExportJsonFilter">
        <source>JSON 文件 (*.json)</source>
        <translation>JSON 文件 (*.json)</translation>
    </message>
    <message id="msg.ExportHeaderFilter">
        <source>C 头文件 (*.h)</source>
        <translation>C 头文件 (*.h)</translation>
    </message>
    <message id="msg.CsvWhereCell">
        <source>%1 第 %2 行第 %3 列</source>
        <translation>%1 第 %2 行第 %3 列</translation>
    </message>
    <message id="msg.CsvWhereLine">
        <source>%1 第 %2 行</source>
        <translation>%1 第 %2 行</translation>
    </message>
    <message id="msg.CsvEmpty">
        <source>%1：没有表头行，未导入。</source>
        <translation>%1：没有表头行，未导入。</translation>
    </message>
    <message id="msg.CsvTooLarge">
        <source>%1：太大，无法导入（最多 %2 字节、%3 行、每个字段 %4 个字符）。</source>
        <translation>%1：太大，无法导入（最多 %2 字节、%3 行、每个字段 %4 个字符）。</translation>
    </message>
    <message id="msg.CsvNotText">
        <source>%1：不是 UTF-8 文本。</source>
        <translation>%1：不是 UTF-8 文本。</translation>
    </message>
    <message id="msg.CsvBadQuote">
        <source>%1：引号字段没有结束，或结束引号后还有文字。</source>
        <translation>%1：引号字段没有结束，或结束引号后还有文字。</translation>
    </message>
    <message id="msg.CsvBadHeader">
        <source>%1：未知或重复的列 "%2"（可用：start_ms、time_ms、S1 … S32、easing、command、moves）。</source>
        <translation>%1：未知或重复的列 "%2"（可用：start_ms、time_ms、S1 … S32、easing、command、moves）。</translation>
    </message>
    <message id="msg.CsvNoTime">
        <source>%1：缺少 time_ms 列。</source>
        <translation>%1：缺少 time_ms 列。</translation>
    </message>
    <message id="msg.CsvColumnCount">
        <source>%1：有 %2 个字段，表头有 %3 个。</source>
        <translation>%1：有 %2 个字段，表头有 %3 个。</translation>
    </message>
    <message id="msg.CsvNotNumber">
        <source>%1："%2" 不是 %3 到 %4 之间的整数。</source>
        <translation>%1："%2" 不是 %3 到 %4 之间的整数。</translation>
    </message>
    <message id="msg.CsvBadEasing">
        <source>%1：未知的缓动 "%2"（linear、ease-in-out、ease-in、ease-out）。</source>
        <translation>%1：未知的缓动 "%2"（linear、ease-in-out、ease-in、ease-out）。</translation>
    </message>
    <message id="msg.CsvBadMoves">
        <source>%1："%2" 不是有自己一列的通道，或该行没有任何通道。</source>
        <translation>%1："%2" 不是有自己一列的通道，或该行没有任何通道。</translation>
    </message>
    <message id="msg.CsvBadCommand">
        <source>%1：行 "%2" 无法放入列表或保存到动作文件。</source>
        <translation>%1：行 "%2" 无法放入列表或保存到动作文件。</translation>
    </message>
    <message id="cap.MenuExport.Text">
        <source>导出…</source>
        <translation>导出…</translation>
    </message>
    <message id="cap.MenuImportCsv.Text">
        <source>导入 CSV…</source>
        <translation>导入 CSV…</translation>
    </message>
    <message id="win.OK">
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message id="win.Usage">
        <source>用法：zeltrix [选项] [文件.tox]
打开 ZELTRIX 工作台窗口；给出的动作文件在启动时打开。

选项：
  -h, --help     显示此帮助并退出
  -v, --version  显示版本并退出
  --             其后的参数是文件名，即使以“-”开头
</source>
        <translation>用法：zeltrix [选项] [文件.tox]
打开 ZELTRIX 工作台窗口；给出的动作文件在启动时打开。

选项：
  -h, --help     显示此帮助并退出
  -v, --version  显示版本并退出
  --             其后的参数是文件名，即使以“-”开头
</translation>
    </message>
    <message id="win.UnknownOption">
        <source>未知选项“%1”。</source>
        <translation>未知选项“%1”。</translation>
    </message>
    <!-- Texts that stayed Chinese in English: the Tool menu, the fall sensor panel, the import entries, the file dialogs' filters -->
    <message id="cap.Menumpu6050.Text">
        <source>跌倒设置</source>
        <translation>跌倒设置</translation>
    </message>
    <message id="cap.LabelTolerance.Text">
        <source>允许误差</source>
        <translation>允许误差</translation>
    </message>
    <message id="cap.CheckBoxshowmpu.Text">
        <source>获取传感器数据</source>
        <translation>获取传感器数据</translation>
    </message>
    <message id="cap.Button7.Text">
        <source>设置</source>
        <translation>设置</translation>
    </message>
    <message id="cap.Menuinputtxtxd.Text">
        <source>导入.txt(相对)文件</source>
        <translation>导入.txt(相对)文件</translation>
    </message>
    <message id="cap.Menuinputtxtwz.Text">
        <source>导入.txt(完整)文件</source>
        <translation>导入.txt(完整)文件</translation>
    </message>
    <message id="msg.FilterActionOpen">
        <source>配置文件(*.tox);;原始文件(*.txt)</source>
        <translation>配置文件(*.tox);;原始文件(*.txt)</translation>
    </message>
    <message id="msg.FilterActionSave">
        <source>配置文件(*.tox)</source>
        <translation>配置文件(*.tox)</translation>
    </message>
    <message id="msg.FilterRawText">
        <source>原始文件(*.txt)</source>
        <translation>原始文件(*.txt)</translation>
    </message>
    <!-- Tooltips of the floating panels' buttons -->
    <message id="cap.Button3.ToolTip">
        <source>关闭设置面板</source>
        <translation>关闭设置面板</translation>
    </message>
    <message id="cap.btnreadallset.ToolTip">
        <source>从控制板读取它的所有设置</source>
        <translation>从控制板读取它的所有设置</translation>
    </message>
    <message id="cap.setbtnok.ToolTip">
        <source>保存延迟发送和提示设置并关闭面板</source>
        <translation>保存延迟发送和提示设置并关闭面板</translation>
    </message>
    <message id="cap.CheckBoxagf.ToolTip">
        <source>动作组执行完毕时不显示提示</source>
        <translation>动作组执行完毕时不显示提示</translation>
    </message>
    <message id="cap.CheckBox1JD.ToolTip">
        <source>舵机显示角度而不是脉宽</source>
        <translation>舵机显示角度而不是脉宽</translation>
    </message>
    <message id="cap.CheckQuietNotices.ToolTip">
        <source>完成消息只显示在状态栏，不弹出提示</source>
        <translation>完成消息只显示在状态栏，不弹出提示</translation>
    </message>
    <message id="cap.CheckBoxVerify.ToolTip">
        <source>下载后读回动作组并逐行比较</source>
        <translation>下载后读回动作组并逐行比较</translation>
    </message>
    <message id="win.BoardBaudTip">
        <source>把控制板串口%1的波特率设为 %2</source>
        <translation>把控制板串口%1的波特率设为 %2</translation>
    </message>
    <message id="cap.Button2.ToolTip">
        <source>关闭PS2手柄面板</source>
        <translation>关闭PS2手柄面板</translation>
    </message>
    <message id="cap.ps2btnok.ToolTip">
        <source>保存手柄按键命令并发送到控制板</source>
        <translation>保存手柄按键命令并发送到控制板</translation>
    </message>
    <message id="cap.Button9.ToolTip">
        <source>关闭遥控器面板</source>
        <translation>关闭遥控器面板</translation>
    </message>
    <message id="cap.Button8.ToolTip">
        <source>保存遥控器按键命令并发送到控制板</source>
        <translation>保存遥控器按键命令并发送到控制板</translation>
    </message>
    <message id="cap.Button6.ToolTip">
        <source>停止传感器数据并关闭跌倒设置面板</source>
        <translation>停止传感器数据并关闭跌倒设置面板</translation>
    </message>
    <message id="cap.Button7.ToolTip">
        <source>把当前姿态设为跌倒限值并发送到控制板</source>
        <translation>把当前姿态设为跌倒限值并发送到控制板</translation>
    </message>
    <message id="cap.Button5.ToolTip">
        <source>停止传感器数据并关闭面板</source>
        <translation>停止传感器数据并关闭面板</translation>
    </message>
    <message id="cap.CheckBoxshowmpu.ToolTip">
        <source>持续获取传感器的姿态数据</source>
        <translation>持续获取传感器的姿态数据</translation>
    </message>
    <!-- Tooltips of the File tab, the cloud tab, the update panel, the robot profile dialog and the About box -->
    <message id="cap.btnopenwithcmd.ToolTip">
        <source>把读取的各行载入命令列表</source>
        <translation>把读取的各行载入命令列表</translation>
    </message>
    <message id="cap.BtnNewFolder.ToolTip">
        <source>在当前文件夹中新建文件夹</source>
        <translation>在当前文件夹中新建文件夹</translation>
    </message>
    <message id="cap.BtnUpload.ToolTip">
        <source>选择本地文件上传到当前文件夹</source>
        <translation>选择本地文件上传到当前文件夹</translation>
    </message>
    <message id="cap.Btnthisfile.ToolTip">
        <source>把打开的动作文件上传到当前文件夹</source>
        <translation>把打开的动作文件上传到当前文件夹</translation>
    </message>
    <message id="cap.btnhomefolder.ToolTip">
        <source>回到用户目录</source>
        <translation>回到用户目录</translation>
    </message>
    <message id="cap.btnlogin.ToolTip">
        <source>用输入的用户名登陆云存储</source>
        <translation>用输入的用户名登陆云存储</translation>
    </message>
    <message id="cap.BtnUpLevel.ToolTip">
        <source>回到上一级文件夹</source>
        <translation>回到上一级文件夹</translation>
    </message>
    <message id="cap.BtnBucketList.ToolTip">
        <source>回到根目录</source>
        <translation>回到根目录</translation>
    </message>
    <message id="cap.TransfersClear.ToolTip">
        <source>从列表中清除已结束的传输</source>
        <translation>从列表中清除已结束的传输</translation>
    </message>
    <message id="cap.BtnUpdate.ToolTip">
        <source>检查或安装新版本</source>
        <translation>检查或安装新版本</translation>
    </message>
    <message id="cap.BtnClose.ToolTip">
        <source>关闭升级面板</source>
        <translation>关闭升级面板</translation>
    </message>
    <message id="msg.ProfileLoadTip">
        <source>从文件读取机器人配置</source>
        <translation>从文件读取机器人配置</translation>
    </message>
    <message id="msg.ProfileSaveTip">
        <source>把表格保存为机器人配置文件</source>
        <translation>把表格保存为机器人配置文件</translation>
    </message>
    <message id="msg.ProfileOkTip">
        <source>使用表格中的机器人配置</source>
        <translation>使用表格中的机器人配置</translation>
    </message>
    <message id="msg.ProfileCancelTip">
        <source>放弃修改</source>
        <translation>放弃修改</translation>
    </message>
    <message id="win.AboutCloseTip">
        <source>关闭“关于”窗口</source>
        <translation>关闭“关于”窗口</translation>
    </message>
    <!-- Tooltips of the servo panel, the port tool bar, the prompt panel and the command text editor -->
    <message id="win.ServoVisibleTip">
        <source>显示或隐藏舵机 S%1</source>
        <translation>显示或隐藏舵机 S%1</translation>
    </message>
    <message id="cap.CheckMasterOffset.ToolTip">
        <source>勾选时全部舵机滑块把显示的舵机从各自当前位置平移，否则把所有舵机移到同一位置</source>
        <translation>勾选时全部舵机滑块把显示的舵机从各自当前位置平移，否则把所有舵机移到同一位置</translation>
    </message>
    <message id="cap.Button1.ToolTip">
        <source>关闭提示</source>
        <translation>关闭提示</translation>
    </message>
    <message id="cap.btnyes.ToolTip">
        <source>执行所问的操作</source>
        <translation>执行所问的操作</translation>
    </message>
    <message id="cap.btnCancel.ToolTip">
        <source>不执行，关闭提示</source>
        <translation>不执行，关闭提示</translation>
    </message>
    <message id="cap.btnsave.ToolTip">
        <source>先保存命令列表，然后继续</source>
        <translation>先保存命令列表，然后继续</translation>
    </message>
    <message id="cap.btndiscard.ToolTip">
        <source>不保存修改，直接继续</source>
        <translation>不保存修改，直接继续</translation>
    </message>
    <message id="cap.Button4.ToolTip">
        <source>用编辑后的各行替换命令列表</source>
        <translation>用编辑后的各行替换命令列表</translation>
    </message>
    <message id="cap.cmdmemoCancel.ToolTip">
        <source>放弃编辑，命令列表不变（Esc）</source>
        <translation>放弃编辑，命令列表不变（Esc）</translation>
    </message>
    <message id="cap.ColumnTime.Header">
        <source>时间(ms)</source>
        <translation>时间(ms)</translation>
    </message>
    <message id="cap.ColumnStart.Header">
        <source>开始(ms)</source>
        <translation>开始(ms)</translation>
    </message>
    <message id="msg.CellTimeInvalid">
        <source>第 %1 行的运动时间须为 0 到 %2 之间的整数毫秒，未采用：%3</source>
        <translation>第 %1 行的运动时间须为 0 到 %2 之间的整数毫秒，未采用：%3</translation>
    </message>
    <message id="msg.CellTimeFixed">
        <source>第 %1 行（MP3 或 LED 行）没有运动时间可改；运行时它之后等待 %2 ms。</source>
        <translation>第 %1 行（MP3 或 LED 行）没有运动时间可改；运行时它之后等待 %2 ms。</translation>
    </message>
    <message id="msg.CellStartFirst">
        <source>第 1 行总是从 0 ms 开始。</source>
        <translation>第 1 行总是从 0 ms 开始。</translation>
    </message>
    <message id="msg.CellStartFixed">
        <source>第 %1 行在第 %2 行结束时开始，而第 %2 行（MP3 或 LED 行）没有运动时间可改。</source>
        <translation>第 %1 行在第 %2 行结束时开始，而第 %2 行（MP3 或 LED 行）没有运动时间可改。</translation>
    </message>
    <message id="msg.CellStartInvalid">
        <source>第 %1 行的开始时间须为 %2 到 %3 之间的整数毫秒，未采用：%4</source>
        <translation>第 %1 行的开始时间须为 %2 到 %3 之间的整数毫秒，未采用：%4</translation>
    </message>
    <!-- The board store and the pose the robot holds: power-on mark, Disable Offline button, new group number in the status line, unsent servos, Send pose. -->
    <message id="cap.ButtonDisableOffline.Text">
        <source>禁用脱机</source>
        <translation>禁用脱机</translation>
    </message>
    <message id="cap.ButtonDisableOffline.ToolTip">
        <source>控制板上电后不再自动执行动作组（发送 #Disable）</source>
        <translation>控制板上电后不再自动执行动作组（发送 #Disable）</translation>
    </message>
    <message id="cap.MenuSendPose.Text">
        <source>发送当前姿态</source>
        <translation>发送当前姿态</translation>
    </message>
    <message id="win.SendPoseTip">
        <source>把所有显示的舵机的当前值作为一条动作命令发给机器人</source>
        <translation>把所有显示的舵机的当前值作为一条动作命令发给机器人</translation>
    </message>
    <message id="win.ServoUnsentTip">
        <source>机器人没有收到此值</source>
        <translation>机器人没有收到此值</translation>
    </message>
    <message id="win.OfflineMarkTip">
        <source>上电后自动执行的动作组 %1：由本程序于 %2 设置。控制板无法查询，别处的更改不会显示在这里。</source>
        <translation>上电后自动执行的动作组 %1：由本程序于 %2 设置。控制板无法查询，别处的更改不会显示在这里。</translation>
    </message>
    <message id="win.DownStoredNew">
        <source>已存为新的动作组 %1；已存的动作组没有被替换。</source>
        <translation>已存为新的动作组 %1；已存的动作组没有被替换。</translation>
    </message>
    <!-- Live takes: Record Take, the servo widgets' take toggles, the keep question. -->
    <message id="cap.MenuArmAllVisible.Text">
        <source>录制所有显示的舵机</source>
        <translation>录制所有显示的舵机</translation>
    </message>
    <message id="cap.MenuDisarmAll.Text">
        <source>不录制任何舵机</source>
        <translation>不录制任何舵机</translation>
    </message>
    <message id="win.TakeArmAllTip">
        <source>下一次录制记录所有显示的舵机；其余的不记录</source>
        <translation>下一次录制记录所有显示的舵机；其余的不记录</translation>
    </message>
    <message id="win.TakeArmTip">
        <source>录制：下一次录制记录此舵机</source>
        <translation>录制：下一次录制记录此舵机</translation>
    </message>
    <message id="win.TakeRecord">
        <source>录制</source>
        <translation>录制</translation>
    </message>
    <message id="win.TakeStop">
        <source>停止录制</source>
        <translation>停止录制</translation>
    </message>
    <message id="win.TakeRecordTip">
        <source>录制标记的舵机的实时动作（Ctrl+R）；列表不为空时同时运行列表的其他舵机</source>
        <translation>录制标记的舵机的实时动作（Ctrl+R）；列表不为空时同时运行列表的其他舵机</translation>
    </message>
    <message id="win.TakeStopTip">
        <source>结束录制，然后选择保留或放弃（Ctrl+R）</source>
        <translation>结束录制，然后选择保留或放弃（Ctrl+R）</translation>
    </message>
    <message id="win.TakeNothingArmed">
        <source>没有标记要录制的舵机：点舵机上的圆点，或在舵机面板菜单中选择“录制所有显示的舵机”。</source>
        <translation>没有标记要录制的舵机：点舵机上的圆点，或在舵机面板菜单中选择“录制所有显示的舵机”。</translation>
    </message>
    <message id="win.TakeDone">
        <source>录制结束：%1 个舵机，%2 秒。</source>
        <translation>录制结束：%1 个舵机，%2 秒。</translation>
    </message>
    <message id="win.TakeTooLong">
        <source>录制达到一小时，已自动停止。</source>
        <translation>录制达到一小时，已自动停止。</translation>
    </message>
    <message id="win.TakeRowLimit">
        <source>保留后列表下载为 %1 行（%2 字节），超过控制板一次下载保存的 %3 行（%4 字节）：多出的行不会被保存。</source>
        <translation>保留后列表下载为 %1 行（%2 字节），超过控制板一次下载保存的 %3 行（%4 字节）：多出的行不会被保存。</translation>
    </message>
    <message id="win.TakeOffTolerance">
        <source>列表运行录制的舵机时最多偏离录制 %1 µs（允许 %2 µs）：缓动行和 MP3 行不能按录制切分。</source>
        <translation>列表运行录制的舵机时最多偏离录制 %1 µs（允许 %2 µs）：缓动行和 MP3 行不能按录制切分。</translation>
    </message>
    <message id="win.TakeKeepQuestion">
        <source>保留这次录制吗？</source>
        <translation>保留这次录制吗？</translation>
    </message>
    <message id="win.TakeKeep">
        <source>保留</source>
        <translation>保留</translation>
    </message>
    <message id="win.TakeDiscard">
        <source>放弃</source>
        <translation>放弃</translation>
    </message>
    <!-- The speed check: the robot profile's Max speed column, the question before Play and Download, the marks' tips, the CLI's lines. -->
    <message id="msg.ProfileColMaxSpeed">
        <source>最大速度 (µs/s)</source>
        <translation>最大速度 (µs/s)</translation>
    </message>
    <message id="msg.ProfileMaxSpeedTip">
        <source>一个动作每秒最多可让此舵机走过的脉宽（µs/s）；0 表示不限</source>
        <translation>一个动作每秒最多可让此舵机走过的脉宽（µs/s）；0 表示不限</translation>
    </message>
    <message id="msg.FileTooLarge">
        <source>“%1”有 %2 MB，超过动作文件的上限 %3 MB（控制板能存的动作远小于此），没有打开。</source>
        <translation>“%1”有 %2 MB，超过动作文件的上限 %3 MB（控制板能存的动作远小于此），没有打开。</translation>
    </message>
    <message id="msg.ExportRawValues">
        <source>导出列表原值（不套用机器人配置）</source>
        <translation>导出列表原值（不套用机器人配置）</translation>
    </message>
    <message id="msg.ProfileKeptCopy">
        <source>未保存到自己的文件：保存在设置文件夹中（%1），下次启动时继续使用</source>
        <translation>未保存到自己的文件：保存在设置文件夹中（%1），下次启动时继续使用</translation>
    </message>
    <message id="msg.ProfileProbOpen">
        <source>无法打开（%2）</source>
        <translation>无法打开（%2）</translation>
    </message>
    <message id="msg.ProfileProbTooLarge">
        <source>大于 1 MiB，不是机器人配置</source>
        <translation>大于 1 MiB，不是机器人配置</translation>
    </message>
    <message id="msg.ProfileProbNotText">
        <source>不是文本（二进制数据或无法识别的编码；可用 UTF-8、带 BOM 的 UTF-16 或 GB18030），不是机器人配置</source>
        <translation>不是文本（二进制数据或无法识别的编码；可用 UTF-8、带 BOM 的 UTF-16 或 GB18030），不是机器人配置</translation>
    </message>
    <message id="msg.ProfileProbNoChannel">
        <source>没有通道节 [S1]..[S32]，不是机器人配置</source>
        <translation>没有通道节 [S1]..[S32]，不是机器人配置</translation>
    </message>
    <message id="msg.ProfileProbSection">
        <source>第 %1 行：节 %2 不是通道 S1..S32，已跳过该节</source>
        <translation>第 %1 行：节 %2 不是通道 S1..S32，已跳过该节</translation>
    </message>
    <message id="msg.ProfileProbRepeated">
        <source>第 %1 行：节 %2 重复（首次在第 %3 行）；两处的键已合并，后面的取值优先</source>
        <translation>第 %1 行：节 %2 重复（首次在第 %3 行）；两处的键已合并，后面的取值优先</translation>
    </message>
    <message id="msg.ProfileProbRepeatedKey">
        <source>第 %1 行：%2 重复设置；使用后面的取值 %3</source>
        <translation>第 %1 行：%2 重复设置；使用后面的取值 %3</translation>
    </message>
    <message id="msg.ProfileProbStray">
        <source>第 %1 行：“%2” 不是通道节中的“键=值”行，已忽略</source>
        <translation>第 %1 行：“%2” 不是通道节中的“键=值”行，已忽略</translation>
    </message>
    <message id="msg.ProfileProbUnknownKey">
        <source>第 %1 行：%2：未知的键，已忽略</source>
        <translation>第 %1 行：%2：未知的键，已忽略</translation>
    </message>
    <message id="msg.ProfileProbNotNumber">
        <source>第 %1 行：%2：不是整数，使用默认值 %3</source>
        <translation>第 %1 行：%2：不是整数，使用默认值 %3</translation>
    </message>
    <message id="msg.ProfileProbOutside">
        <source>第 %1 行：%2：超出 500..2500，使用 %3</source>
        <translation>第 %1 行：%2：超出 500..2500，使用 %3</translation>
    </message>
    <message id="msg.ProfileProbSwapped">
        <source>第 %1 行：%2：最小值大于最大值，已互换，使用 %3</source>
        <translation>第 %1 行：%2：最小值大于最大值，已互换，使用 %3</translation>
    </message>
    <message id="msg.ProfileProbSpeed">
        <source>第 %1 行：%2：超出 0..100000，按不限速处理</source>
        <translation>第 %1 行：%2：超出 0..100000，按不限速处理</translation>
    </message>
    <message id="msg.ProfileProbPartner">
        <source>第 %1 行：%2：不是另一个通道 1..32，按无镜像处理</source>
        <translation>第 %1 行：%2：不是另一个通道 1..32，按无镜像处理</translation>
    </message>
    <message id="msg.ProfileProbSign">
        <source>第 %1 行：%2：应为 1 或 -1，使用 %3</source>
        <translation>第 %1 行：%2：应为 1 或 -1，使用 %3</translation>
    </message>
    <message id="msg.ProfileProbName">
        <source>第 %1 行：%2 含有控制字符，不使用该名称</source>
        <translation>第 %1 行：%2 含有控制字符，不使用该名称</translation>
    </message>
    <message id="msg.ReadBackHeld">
        <source>从控制板读取的行已按机器人配置换回列表的取值（反向通道已反转回来）。以下取值停在限位上，无法得知限位前列表要求的值，载入的是限位值（行: 通道 取值）：
%1</source>
        <translation>从控制板读取的行已按机器人配置换回列表的取值（反向通道已反转回来）。以下取值停在限位上，无法得知限位前列表要求的值，载入的是限位值（行: 通道 取值）：
%1</translation>
    </message>
    <message id="win.SpeedAsk">
        <source>以下行要求舵机快于机器人配置的最大速度（行: 通道 要求速度 &gt; 限值，µs/s）：
%1
仍要继续吗？</source>
        <translation>以下行要求舵机快于机器人配置的最大速度（行: 通道 要求速度 &gt; 限值，µs/s）：
%1
仍要继续吗？</translation>
    </message>
    <message id="win.SpeedRowTip">
        <source>%1：要求 %2 µs/s，限值 %3 µs/s</source>
        <translation>%1：要求 %2 µs/s，限值 %3 µs/s</translation>
    </message>
    <message id="win.SpeedSteepest">
        <source>%1：最快的动作 %2 µs/s，在第 %3 行</source>
        <translation>%1：最快的动作 %2 µs/s，在第 %3 行</translation>
    </message>
    <message id="win.SpeedNoMove">
        <source>%1：没有可测速度的动作</source>
        <translation>%1：没有可测速度的动作</translation>
    </message>
    <message id="win.SpeedLimit">
        <source>限值 %1 µs/s</source>
        <translation>限值 %1 µs/s</translation>
    </message>
    <message id="win.SpeedGoingOn">
        <source>以下行要求舵机快于机器人配置的最大速度，照样发送（行: 通道 要求速度 &gt; 限值，µs/s）：
%1</source>
        <translation>以下行要求舵机快于机器人配置的最大速度，照样发送（行: 通道 要求速度 &gt; 限值，µs/s）：
%1</translation>
    </message>
    <message id="win.SpeedStrict">
        <source>以下行要求舵机快于机器人配置的最大速度；--strict：什么也没有发送（行: 通道 要求速度 &gt; 限值，µs/s）：
%1</source>
        <translation>以下行要求舵机快于机器人配置的最大速度；--strict：什么也没有发送（行: 通道 要求速度 &gt; 限值，µs/s）：
%1</translation>
    </message>
</context>
</TS>
