<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="msg.AGF">
        <source>动作组执行完毕</source>
        <translation>Action group has finished running</translation>
    </message>
    <message id="msg.AlreadyExistsOverwrite">
        <source>已经存在，是否替换?</source>
        <translation>Already exists, overwrite?</translation>
    </message>
    <message id="msg.CheckUpgrade">
        <source>正在检查更新...</source>
        <translation>Check Upgrade</translation>
    </message>
    <message id="msg.Close">
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message id="msg.CMDnochange">
        <source>舵机的状态未改变，没有必要重复添加。</source>
        <translation>Servo position is not changed, there is no need to repeat added.</translation>
    </message>
    <message id="msg.Connect">
        <source>联机</source>
        <translation>Connect</translation>
    </message>
    <message id="msg.Connecting">
        <source>连接中…</source>
        <translation>Connecting…</translation>
    </message>
    <message id="msg.Continuetoadd">
        <source>你是否依然要继续添加？</source>
        <translation>Do you still want to continue to add ?</translation>
    </message>
    <message id="msg.CyclePlay">
        <source>循环运行</source>
        <translation>Cycle Play</translation>
    </message>
    <message id="msg.DeleteIt">
        <source>确定要删除吗?</source>
        <translation>Are you sure you want to delete?</translation>
    </message>
    <message id="msg.DisableOK">
        <source>禁用脱机成功</source>
        <translation>Disable Offline Success</translation>
    </message>
    <message id="msg.DisConnect">
        <source>断开</source>
        <translation>DisConnect</translation>
    </message>
    <message id="msg.Dnot5M">
        <source>不要超过5M</source>
        <translation>File size should not be greater than 5M</translation>
    </message>
    <message id="msg.DownFailed">
        <source>下载失败</source>
        <translation>Download Failed</translation>
    </message>
    <message id="msg.DownloadFailed">
        <source>下载失败</source>
        <translation>Download Failed</translation>
    </message>
    <message id="msg.DownloadNow">
        <source>正在下载...</source>
        <translation>Download ...</translation>
    </message>
    <message id="msg.DownOKtis">
        <source>下载完毕</source>
        <translation>Download Success</translation>
    </message>
    <message id="msg.DownTimeOut">
        <source>下载超时</source>
        <translation>Download timeout</translation>
    </message>
    <message id="msg.DoYouDel">
        <source>你确定要删除这个文件吗？</source>
        <translation>Are you sure you want to delete this file?</translation>
    </message>
    <message id="msg.DoYouFormat">
        <source>您确定要格式化吗？这个操作将删掉所有的动作组并恢复到出厂状态。</source>
        <translation>Are you sure you want to format it? This operation will delete all the action groups and return to the factory state.</translation>
    </message>
    <message id="msg.EnableOK">
        <source>脱机工作设置成功</source>
        <translation>Work Offline setting success</translation>
    </message>
    <message id="msg.EnterTimes">
        <source>请输入需要执行的次数(1-999)</source>
        <translation>Please enter the number of times you need to run (1-999)</translation>
    </message>
    <message id="msg.Exists">
        <source>文件或者文件夹已经存在</source>
        <translation>File or folder already exists</translation>
    </message>
    <message id="msg.File">
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message id="msg.FileAssociationsAdmin">
        <source>请关闭软件，然后右键以管理员身份运行，然后再进行文件关联操作。</source>
        <translation>Close the software , then right- Run as administrator , and then the file association operations.</translation>
    </message>
    <message id="msg.FileDelOK">
        <source>文件删除成功</source>
        <translation>File deleted successfully</translation>
    </message>
    <message id="msg.FormatOK">
        <source>格式化成功</source>
        <translation>Format Success</translation>
    </message>
    <message id="msg.IsNewUser">
        <source>这是一个新用户，你确定要新建用户吗？</source>
        <translation>This is a new user , Are sure you want to create the users?</translation>
    </message>
    <message id="msg.Itisthelatestversion">
        <source>已是最新版本！</source>
        <translation>It is the latest version</translation>
    </message>
    <message id="msg.Listisempty">
        <source>列表为空</source>
        <translation>List is empty</translation>
    </message>
    <message id="msg.mp3nameerro">
        <source>MP3文件名称错误，必须为4位数的数字！</source>
        <translation>MP3 file name of the error , must be 4 digits !</translation>
    </message>
    <message id="msg.MPU6050OK">
        <source>防跌倒传感器设置成功</source>
        <translation>Fall sensor set success</translation>
    </message>
    <message id="msg.NewFolder">
        <source>请输入文件夹名称</source>
        <translation>Please enter the folder name</translation>
    </message>
    <message id="msg.NewUser">
        <source>新建用户</source>
        <translation>New User</translation>
    </message>
    <message id="msg.NoPermission">
        <source>没有权限</source>
        <translation>NoPermission</translation>
    </message>
    <message id="msg.Notonline">
        <source>未联机</source>
        <translation>Not online</translation>
    </message>
    <message id="msg.Nrf24L01OK">
        <source>Nrf24L01遥控器设置成功</source>
        <translation>Nrf24L01 remote control settings</translation>
    </message>
    <message id="msg.Open">
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message id="msg.OpenFile">
        <source>打开文件</source>
        <translation>Open File</translation>
    </message>
    <message id="msg.Play">
        <source>运行</source>
        <translation>Play</translation>
    </message>
    <message id="msg.PlayFinish">
        <source>运行完毕</source>
        <translation>Play Finish</translation>
    </message>
    <message id="msg.PleaseFileName">
        <source>请输入文件名称</source>
        <translation>Please enter a Filename</translation>
    </message>
    <message id="msg.PleaseName">
        <source>请输入用户名</source>
        <translation>Please enter a name</translation>
    </message>
    <message id="msg.PS2SetOK">
        <source>PS2设置成功</source>
        <translation>PS2 remote control set successfully</translation>
    </message>
    <message id="msg.ReadSetOK">
        <source>读取完成</source>
        <translation>Read complete</translation>
    </message>
    <message id="msg.Retry">
        <source>重试</source>
        <translation>Retry</translation>
    </message>
    <message id="msg.ZeltrixFile">
        <source>机器人动作文件</source>
        <translation>Zeltrix File</translation>
    </message>
    <message id="msg.ReadTooLong">
        <source>读取未完成：内容过长或没有结束行，已放弃</source>
        <translation>Read abandoned: the content is too long or has no end line</translation>
    </message>
    <message id="msg.SelectFolder">
        <source>选择文件夹</source>
        <translation>Select Folder</translation>
    </message>
    <message id="msg.SendErro">
        <source>发送数据失败</source>
        <translation>Send Data Erro</translation>
    </message>
    <message id="msg.StartFormat">
        <source>开始格式化，电路板上LED将会持续快闪，大约需要1分钟。</source>
        <translation>Start formatting, control panel LED will continue to flash, which takes about one minute.</translation>
    </message>
    <message id="msg.Stop">
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message id="msg.Success">
        <source>成功</source>
        <translation>Success</translation>
    </message>
    <message id="msg.Sysfilecanotdel">
        <source>这是系统配置文件，无法删除</source>
        <translation>This is a system configuration files can not be deleted</translation>
    </message>
    <message id="msg.Sysfilecanotread">
        <source>这是系统配置文件，无法读取</source>
        <translation>This is the system configuration files , can not be read</translation>
    </message>
    <message id="msg.TCPConnectFailed">
        <source>TCP 连接失败</source>
        <translation>TCP Connect Failed</translation>
    </message>
    <message id="msg.TCPConnectOK">
        <source>TCP 连接成功</source>
        <translation>TCP Connect Success</translation>
    </message>
    <message id="msg.UnConnect">
        <source>TCP 未连接</source>
        <translation>Un Connect</translation>
    </message>
    <message id="msg.UpdateByPackageManager">
        <source>此程序安装在系统文件夹中，请按安装它的方式升级（Debian 软件包：用系统的软件包管理器）</source>
        <translation>This copy is installed in a system folder: update it the way it was installed (the Debian package: with the system's package manager).</translation>
    </message>
    <message id="msg.Upgrade">
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message id="msg.UpgradeFailed">
        <source>升级失败，原程序保持不变</source>
        <translation>Upgrade failed; the program was left as it was.</translation>
    </message>
    <message id="msg.UpgradeSuccess">
        <source>升级成功</source>
        <translation>Upgrade Success</translation>
    </message>
    <message id="msg.UpOKRboot">
        <source>更新完毕！点击确定立即重启生效</source>
        <translation>Upgrade was successful, click OK to restart.</translation>
    </message>
    <message id="msg.UpdateUnreachable">
        <source>无法连接升级服务器，请稍后重试</source>
        <translation>The update server could not be reached; try again later.</translation>
    </message>
    <message id="msg.UpdateBadAddress">
        <source>升级地址不是 http(s) 地址，请检查 config.ini 中的 UpdateUrl</source>
        <translation>The update address is not an http(s) address; check UpdateUrl in config.ini.</translation>
    </message>
    <message id="msg.UpdateNoFile">
        <source>升级说明中没有列出文件，无法升级</source>
        <translation>The update description lists no file; nothing can be installed.</translation>
    </message>
    <message id="msg.UpdateNoDigest">
        <source>升级说明没有给出文件的 SHA256，为安全起见不下载</source>
        <translation>The update description gives no SHA256 for the file, so it is not downloaded.</translation>
    </message>
    <message id="msg.UpdateBadFileAddress">
        <source>升级文件的地址不是 http(s) 地址，不下载</source>
        <translation>The update file's address is not an http(s) address, so it is not downloaded.</translation>
    </message>
    <message id="msg.UpdateFileUnreachable">
        <source>升级文件没有完整下载，请稍后重试</source>
        <translation>The update file did not arrive whole; try again later.</translation>
    </message>
    <message id="msg.UpdateDigestMismatch">
        <source>下载的文件与升级说明中的 SHA256 不符，已删除，未安装</source>
        <translation>The downloaded file does not match the SHA256 of the update description; it was deleted and nothing was installed.</translation>
    </message>
    <message id="msg.UpdateTooLarge">
        <source>升级文件超过允许的大小，不下载</source>
        <translation>The update file is larger than allowed, so it is not downloaded.</translation>
    </message>
    <message id="msg.UpdateCannotWrite">
        <source>无法在程序所在的文件夹中写入升级文件</source>
        <translation>The update file could not be written in the program's folder.</translation>
    </message>
    <message id="msg.UpdateStopped">
        <source>下载已停止</source>
        <translation>The download was stopped.</translation>
    </message>
    <message id="msg.UpdateReadOnlyFolder">
        <source>程序所在的文件夹不可写，此程序无法自行升级</source>
        <translation>The program's folder cannot be written, so this copy cannot update itself.</translation>
    </message>
    <message id="msg.UpgradeNotRestored">
        <source>升级失败，原程序也未能放回：它保存在同一文件夹中，文件名以 .~bak 结尾，请手动改回原名</source>
        <translation>Upgrade failed and the program could not be put back: it is kept in the same folder under its name ending in .~bak; rename it back by hand.</translation>
    </message>
    <message id="msg.UpgradeNextStart">
        <source>升级成功，新版本将在下次启动时运行</source>
        <translation>Upgrade Success; the new version runs from the next start.</translation>
    </message>
    <message id="msg.UpgradeStartByHand">
        <source>升级成功，但新版本未能启动，请手动重新启动程序</source>
        <translation>Upgrade Success, but the new version could not be started; start the program again by hand.</translation>
    </message>
    <message id="msg.CannotReadFile">
        <source>无法读取文件 %1</source>
        <translation>Cannot read the file %1</translation>
    </message>
    <message id="msg.CannotWriteFile">
        <source>无法写入文件 %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
    <message id="msg.CloudBusy">
        <source>云存储正忙，请稍后再试</source>
        <translation>The cloud folder is busy; try again in a moment</translation>
    </message>
    <message id="msg.CloudChecking">
        <source>正在连接云存储…</source>
        <translation>Connecting to the cloud store…</translation>
    </message>
    <message id="msg.CloudEmptyFolder">
        <source>此文件夹为空</source>
        <translation>This folder is empty</translation>
    </message>
    <message id="msg.CloudLoginFailed">
        <source>云存储登录失败：%1</source>
        <translation>Cloud login failed: %1</translation>
    </message>
    <message id="msg.CloudMovePartial">
        <source>无法重命名文件夹 %1（%2），部分文件已移动，请检查两个文件夹</source>
        <translation>Could not rename the folder %1 (%2); some files were moved, check both folders</translation>
    </message>
    <message id="msg.CloudMoveUndone">
        <source>无法重命名 %1：%2，没有做任何改动</source>
        <translation>Could not rename %1: %2; nothing was changed</translation>
    </message>
    <message id="msg.CloudNameUnsafe">
        <source>以下云端名称不能保存到所选文件夹，已跳过：%1</source>
        <translation>These cloud names cannot be saved in the chosen folder and were skipped: %1</translation>
    </message>
    <message id="msg.CloudNoAccount">
        <source>没有设置云存储账号（见说明文件的云存储一节）</source>
        <translation>No cloud account is set up (see the cloud section of the README)</translation>
    </message>
    <message id="msg.CloudNoConnection">
        <source>无法连接云存储</source>
        <translation>Cannot reach the cloud store</translation>
    </message>
    <message id="msg.CloudNotConnected">
        <source>未连接云存储：%1</source>
        <translation>Not connected to the cloud store: %1</translation>
    </message>
    <message id="msg.CloudNotLoggedIn">
        <source>请输入用户名并点击登陆</source>
        <translation>Enter your user name and press Login</translation>
    </message>
    <message id="msg.CloudRefused">
        <source>服务器拒绝了请求（HTTP %1）</source>
        <translation>The server refused the request (HTTP %1)</translation>
    </message>
    <message id="msg.CloudRequestFailed">
        <source>操作失败：%1</source>
        <translation>The request failed: %1</translation>
    </message>
    <message id="msg.TransferCancel">
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message id="msg.TransferCancelled">
        <source>已取消</source>
        <translation>cancelled</translation>
    </message>
    <message id="msg.TransferColName">
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message id="msg.TransferColProgress">
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message id="msg.TransferColState">
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message id="msg.TransferDone">
        <source>完成</source>
        <translation>done</translation>
    </message>
    <message id="msg.TransferDownload">
        <source>下载</source>
        <translation>download</translation>
    </message>
    <message id="msg.TransferFailed">
        <source>%1 传输失败：%2</source>
        <translation>%1 failed: %2</translation>
    </message>
    <message id="msg.TransferFailedState">
        <source>失败：%1</source>
        <translation>failed: %1</translation>
    </message>
    <message id="msg.TransferNotStarted">
        <source>无法启动传输任务</source>
        <translation>The transfer could not be started</translation>
    </message>
    <message id="msg.TransferRunning">
        <source>传输中</source>
        <translation>running</translation>
    </message>
    <message id="msg.TransferUpload">
        <source>上传</source>
        <translation>upload</translation>
    </message>
    <message id="msg.TransferWaiting">
        <source>等待</source>
        <translation>waiting</translation>
    </message>
    <message id="msg.TransferSummary">
        <source>已完成 %1 个（%2），失败 %3 个，已取消 %4 个</source>
        <translation>%1 done (%2), %3 failed, %4 cancelled</translation>
    </message>
    <message id="msg.TransferClear">
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message id="msg.CloudBadBucket">
        <source>存储空间名称无效：&quot;%1&quot;（3-255 个字符：小写字母、数字、&quot;_&quot;、&quot;-&quot;，以小写字母或数字开头）</source>
        <translation>Not a valid bucket name: &quot;%1&quot; (3-255 characters: lower-case letters, digits, &quot;_&quot;, &quot;-&quot;; a letter or digit first)</translation>
    </message>
    <message id="msg.CloudBadEndpoint">
        <source>云存储地址无效：&quot;%1&quot;</source>
        <translation>Not a valid cloud store address: &quot;%1&quot;</translation>
    </message>
    <message id="msg.CloudBadProxy">
        <source>代理应为 http://HOST:PORT，而不是 &quot;%1&quot;</source>
        <translation>A proxy is http://HOST:PORT, not &quot;%1&quot;</translation>
    </message>
    <message id="msg.CloudBroken">
        <source>传输中断</source>
        <translation>the transfer broke off</translation>
    </message>
    <message id="msg.CloudUnexpected">
        <source>云存储的回答无法读取</source>
        <translation>the cloud store's answer could not be read</translation>
    </message>
    <message id="msg.CloudReplaceLocal">
        <source>本地文件 %1 已存在，是否替换？</source>
        <translation>The local file %1 exists already. Replace it?</translation>
    </message>
    <message id="msg.CloudReplace">
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message id="msg.CloudSkip">
        <source>跳过</source>
        <translation>Skip</translation>
    </message>
    <message id="msg.CloudReplaceAll">
        <source>全部替换</source>
        <translation>Replace all</translation>
    </message>
    <message id="msg.CloudSkipAll">
        <source>全部跳过</source>
        <translation>Skip all</translation>
    </message>
    <message id="msg.CloudUploadBack">
        <source>是否把它上传回云端 %1？</source>
        <translation>Upload it back to the cloud as %1?</translation>
    </message>
    <message id="cap.LabelMaster.Text">
        <source>全部舵机</source>
        <translation>All servos</translation>
    </message>
    <message id="cap.CheckMasterOffset.Text">
        <source>偏移</source>
        <translation>Offset</translation>
    </message>
    <message id="cap.Menunew.Text">
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message id="cap.CheckQuietNotices.Text">
        <source>安静提示（完成消息只显示在状态栏）</source>
        <translation>Quiet notices (finished messages in the status bar only)</translation>
    </message>
    <message id="cap.btnaddcmd.ToolTip">
        <source>把当前姿势加到列表末尾</source>
        <translation>Add the current pose as a new row at the end of the list</translation>
    </message>
    <message id="cap.btnchangcmd.ToolTip">
        <source>用当前姿势替换选中的行</source>
        <translation>Replace the selected row with the current pose</translation>
    </message>
    <message id="cap.btncmdInsert.ToolTip">
        <source>把当前姿势插入到选中的行之前</source>
        <translation>Insert the current pose before the selected row</translation>
    </message>
    <message id="cap.btndown.ToolTip">
        <source>把列表下载到控制板，作为新的动作组</source>
        <translation>Store the list in the board as a new action group</translation>
    </message>
    <message id="cap.btnplay.ToolTip">
        <source>运行列表一次（再按一次停止）</source>
        <translation>Play the list once (press again to stop)</translation>
    </message>
    <message id="cap.btncplay.ToolTip">
        <source>循环运行列表（再按一次停止）</source>
        <translation>Play the list over and over (press again to stop)</translation>
    </message>
    <message id="cap.btnmp3led.ToolTip">
        <source>切换 MP3 与 LED 行</source>
        <translation>Switch between MP3 and LED rows</translation>
    </message>
    <message id="cap.btnmp3paly.ToolTip">
        <source>立即播放这首 MP3</source>
        <translation>Play this MP3 track now</translation>
    </message>
    <message id="cap.btnmp3palyadd.ToolTip">
        <source>把“播放 MP3”行加到列表</source>
        <translation>Add a “play MP3” row to the list</translation>
    </message>
    <message id="cap.btnmp3stop.ToolTip">
        <source>立即停止 MP3</source>
        <translation>Stop the MP3 player now</translation>
    </message>
    <message id="cap.btnmp3stopadd.ToolTip">
        <source>把“停止 MP3”行加到列表</source>
        <translation>Add a “stop MP3” row to the list</translation>
    </message>
    <message id="cap.CornerL.ToolTip">
        <source>左 LED 开/关</source>
        <translation>Left LED on / off</translation>
    </message>
    <message id="cap.CornerR.ToolTip">
        <source>右 LED 开/关</source>
        <translation>Right LED on / off</translation>
    </message>
    <message id="cap.Button11.ToolTip">
        <source>把 LED 行加到列表</source>
        <translation>Add the LED row to the list</translation>
    </message>
    <message id="cap.btnstop.ToolTip">
        <source>停止一切：运行、下载和舵机（Esc）</source>
        <translation>Stop everything: playing, downloading and the servos (Esc)</translation>
    </message>
    <message id="cap.ButtonOpenClose.ToolTip">
        <source>连接或断开所选端口</source>
        <translation>Connect to or disconnect from the chosen port</translation>
    </message>
    <message id="cap.btnaddcmd.Text">
        <source>增加</source>
        <translation>Add</translation>
    </message>
    <message id="cap.BtnBucketList.Text">
        <source>根目录</source>
        <translation>Root Directory</translation>
    </message>
    <message id="cap.btnCancel.Text">
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message id="cap.btnchangcmd.Text">
        <source>修改</source>
        <translation>Change</translation>
    </message>
    <message id="cap.BtnClose.Text">
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message id="cap.btncmdInsert.Text">
        <source>插入</source>
        <translation>Insert</translation>
    </message>
    <message id="cap.btncplay.Text">
        <source>循环运行</source>
        <translation>Cycle Play</translation>
    </message>
    <message id="cap.btndown.Text">
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message id="cap.btnhomefolder.Text">
        <source>用户目录</source>
        <translation>User directory</translation>
    </message>
    <message id="cap.btnlogin.Text">
        <source>登陆</source>
        <translation>Login</translation>
    </message>
    <message id="cap.btnmp3paly.Text">
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message id="cap.btnmp3stop.Text">
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message id="cap.BtnNewFolder.Text">
        <source>新建文件夹</source>
        <translation>New folder</translation>
    </message>
    <message id="cap.btnopenwithcmd.Text">
        <source>导入到命令列表</source>
        <translation>Load to Command list</translation>
    </message>
    <message id="cap.btnplay.Text">
        <source>运行</source>
        <translation>Play</translation>
    </message>
    <message id="cap.btnreadallset.Text">
        <source>读取所有的设置</source>
        <translation>Read the settings</translation>
    </message>
    <message id="cap.btnstop.Text">
        <source>停止</source>
        <translation>STOP</translation>
    </message>
    <message id="cap.Btnthisfile.Text">
        <source>上传当前文件</source>
        <translation>Upload this file</translation>
    </message>
    <message id="cap.BtnUpdate.Text">
        <source>检测升级</source>
        <translation>Check Upgrade</translation>
    </message>
    <message id="cap.BtnUpLevel.Text">
        <source>向上</source>
        <translation>Up</translation>
    </message>
    <message id="cap.BtnUpload.Text">
        <source>上传文件</source>
        <translation>Upload file</translation>
    </message>
    <message id="cap.btnyes.Text">
        <source>确定</source>
        <translation>Yes</translation>
    </message>
    <message id="cap.Button5.Text">
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message id="cap.ButtonOpenClose.Text">
        <source>联机</source>
        <translation>Connect</translation>
    </message>
    <message id="cap.CheckBox1JD.Text">
        <source>显示为角度</source>
        <translation>Show angle</translation>
    </message>
    <message id="cap.CheckBoxagf.Text">
        <source>不提示动作组执行完毕</source>
        <translation>Does not prompt action group execution</translation>
    </message>
    <message id="cap.colfilename.Header">
        <source>文件名</source>
        <translation>File Name</translation>
    </message>
    <message id="cap.colfilesize.Header">
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message id="cap.ColumnCmd.Header">
        <source>命令</source>
        <translation>Data</translation>
    </message>
    <message id="cap.ColumnIdent.Header">
        <source>序号</source>
        <translation>NO.</translation>
    </message>
    <message id="cap.editmp3name.Text">
        <source>0001</source>
        <translation>0001</translation>
    </message>
    <message id="cap.itemclear.Text">
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message id="cap.ItemCopy.Text">
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message id="cap.ItemDelete.Text">
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message id="cap.ItemReplace.Text">
        <source>替换</source>
        <translation>Replace</translation>
    </message>
    <message id="cap.Label12.Text">
        <source>当前值</source>
        <translation>Current value</translation>
    </message>
    <message id="cap.label123.Text">
        <source>设置值</source>
        <translation>Setting value</translation>
    </message>
    <message id="cap.Label3.Text">
        <source>延迟发送</source>
        <translation>Delay Send</translation>
    </message>
    <message id="cap.Label4.Text">
        <source>串口1波特率</source>
        <translation>UART 1 Baud</translation>
    </message>
    <message id="cap.Label5.Text">
        <source>串口2波特率</source>
        <translation>UART 2 Baud</translation>
    </message>
    <message id="cap.labtime.Text">
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message id="cap.Menu2_17dof.Text">
        <source>17DOF人形布局</source>
        <translation>17DOF Robot layout</translation>
    </message>
    <message id="cap.Menu2_arm.Text">
        <source>机械臂布局</source>
        <translation>6DOF Arm layout</translation>
    </message>
    <message id="cap.Menu2_Hexapod.Text">
        <source>六足机器人布局</source>
        <translation>Hexapod layout</translation>
    </message>
    <message id="cap.Menu2_Move.Text">
        <source>设置面板</source>
        <translation>Move</translation>
    </message>
    <message id="cap.Menu2_Reset.Text">
        <source>重置面板</source>
        <translation>Reset</translation>
    </message>
    <message id="cap.Menu_file.Text">
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message id="cap.Menu_help.Text">
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message id="cap.Menu_tool.Text">
        <source>工具</source>
        <translation>Tool</translation>
    </message>
    <message id="cap.Menuabout.Text">
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message id="cap.MenuChinese.Text">
        <source>中文</source>
        <translation>中文</translation>
    </message>
    <message id="cap.Menuclose.Text">
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message id="cap.MenuEnglish.Text">
        <source>English</source>
        <translation>English</translation>
    </message>
    <message id="cap.Menuexit.Text">
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message id="cap.Menufiledel.Text">
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message id="cap.Menufiledelall.Text">
        <source>格式化</source>
        <translation>Format</translation>
    </message>
    <message id="cap.Menufileguanlian.Text">
        <source>关联</source>
        <translation>Association</translation>
    </message>
    <message id="cap.menufilenosetoffline.Text">
        <source>禁用脱机</source>
        <translation>Disable Offline</translation>
    </message>
    <message id="cap.Menufileopen.Text">
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message id="cap.menufileRefresh.Text">
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message id="cap.menufilerun.Text">
        <source>执行</source>
        <translation>Run</translation>
    </message>
    <message id="cap.menufilesetoffline.Text">
        <source>设置为脱机执行</source>
        <translation>Set to offline Run</translation>
    </message>
    <message id="cap.Menuhelp.Text">
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message id="cap.Menuhome.Text">
        <source>官网</source>
        <translation>HomePage</translation>
    </message>
    <message id="cap.MenuItem11.Text">
        <source>加载文件为相对值</source>
        <translation>Load file as the relative value</translation>
    </message>
    <message id="cap.MenuItem13.Text">
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message id="cap.MenuItem2.Text">
        <source>-</source>
        <translation>-</translation>
    </message>
    <message id="cap.MenuItem8.Text">
        <source>设置为参考状态</source>
        <translation>Set to refer State</translation>
    </message>
    <message id="cap.MenuItem9.Text">
        <source>恢复到参考状态</source>
        <translation>Returns to refer State</translation>
    </message>
    <message id="cap.MenuMirrorLR.Text">
        <source>镜像：左 → 右</source>
        <translation>Mirror left → right</translation>
    </message>
    <message id="cap.MenuMirrorRL.Text">
        <source>镜像：右 → 左</source>
        <translation>Mirror right → left</translation>
    </message>
    <message id="cap.MenuMirrorSwap.Text">
        <source>左右互换</source>
        <translation>Swap sides</translation>
    </message>
    <message id="cap.ItemPlayFrom.Text">
        <source>从此行播放</source>
        <translation>Play from here</translation>
    </message>
    <message id="cap.ItemLoopRows.Text">
        <source>循环播放选中的行</source>
        <translation>Loop selected rows</translation>
    </message>
    <message id="cap.MenuItemDel.Text">
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message id="cap.MenuItemDown.Text">
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message id="cap.MenuItemRefresh.Text">
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message id="cap.MenuItemRename.Text">
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message id="cap.MenuLang.Text">
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message id="cap.Menunrf24l01.Text">
        <source>Nrf24L01遥控器设置</source>
        <translation>Nrf24L01 remote control settings</translation>
    </message>
    <message id="cap.Menuopen.Text">
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message id="cap.Menups2.Text">
        <source>PS2手柄</source>
        <translation>PS2 Setting</translation>
    </message>
    <message id="cap.Menureadfilecopy.Text">
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message id="cap.Menusave.Text">
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message id="cap.Menusaveas.Text">
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message id="cap.Menusetting.Text">
        <source>设置</source>
        <translation>Setting</translation>
    </message>
    <message id="cap.MenuUpdate.Text">
        <source>升级</source>
        <translation>Upgrade</translation>
    </message>
    <message id="cap.ps2btnok.Text">
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message id="cap.setbtnok.Text">
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message id="cap.StringColumn1.Header">
        <source>序号</source>
        <translation>NO.</translation>
    </message>
    <message id="cap.StringColumn2.Header">
        <source>命令</source>
        <translation>Data</translation>
    </message>
    <message id="cap.Tabcmd.Text">
        <source>命令列表</source>
        <translation>Command List</translation>
    </message>
    <message id="cap.Tabfile.Text">
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message id="cap.Tabyun.Text">
        <source>云存储</source>
        <translation>Cloud</translation>
    </message>
    <message id="win.CloseNotSaved">
        <source>布局和文件列表没有保存。再次关闭将不保存而退出。</source>
        <translation>The layout and the file list were not saved. Closing again quits without saving them.</translation>
    </message>
    <message id="win.CannotOpenSerial">
        <source>无法打开串口 %1：%2</source>
        <translation>Cannot open serial port %1: %2</translation>
    </message>
    <message id="win.NotConnected">
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message id="win.ConnectedTo">
        <source>已连接：%1</source>
        <translation>Connected: %1</translation>
    </message>
    <message id="win.Downloading">
        <source>正在下载动作组 %1%</source>
        <translation>Downloading the action group %1%</translation>
    </message>
    <message id="win.Reading">
        <source>正在读取 %1</source>
        <translation>Reading %1</translation>
    </message>
    <message id="win.ReadingSettings">
        <source>正在读取控制板设置</source>
        <translation>Reading the board settings</translation>
    </message>
    <message id="win.EditorOK">
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message id="win.EditorCancel">
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message id="win.HelpAt">
        <source>无法启动浏览器。帮助页面在：%1</source>
        <translation>No web browser could be started. The help is at: %1</translation>
    </message>
    <message id="win.ClampedRows">
        <source>这些行超出机器人配置的限位，按限位发送（行: 通道 要求值 -&gt; 发送值）：
%1</source>
        <translation>These rows go beyond the robot profile's limits and are sent held at the limits (row: channel asked -&gt; sent):
%1</translation>
    </message>
    <message id="win.AccServoPulse">
        <source>舵机 %1 脉宽</source>
        <translation>Servo %1 pulse width</translation>
    </message>
    <message id="win.AccServoRelative">
        <source>舵机 %1 相对值</source>
        <translation>Servo %1 relative value</translation>
    </message>
    <message id="win.AccServoSlider">
        <source>舵机 %1 滑块</source>
        <translation>Servo %1 slider</translation>
    </message>
    <message id="win.AccCommandList">
        <source>命令列表</source>
        <translation>Command list</translation>
    </message>
    <message id="win.FileTabNotConnected">
        <source>未连接控制板：联机后点“刷新”列出它的文件。</source>
        <translation>Not connected to a board: connect, then Refresh lists its files.</translation>
    </message>
    <message id="msg.Edit">
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message id="msg.Undo">
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message id="msg.Redo">
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message id="msg.RowControlChar">
        <source>%1 第 %2 行含有控制字符，已拒绝，列表未改动：%3</source>
        <translation>%1, row %2: holds a control character; refused, the list is unchanged: %3</translation>
    </message>
    <message id="msg.RowNotARow">
        <source>%1 第 %2 行不是列表可含的行（动作、MP3 或 LED 行），板上命令请用各自的按钮；已拒绝，列表未改动：%3</source>
        <translation>%1, row %2: not a row the list holds (a move, MP3 or LED row); board commands have their own buttons. Refused, the list is unchanged: %3</translation>
    </message>
    <message id="msg.LineNotARow">
        <source>不是动作、MP3 或 LED 行的列表行未发送：%1</source>
        <translation>A list row that is not a move, MP3 or LED row was not sent: %1</translation>
    </message>
    <message id="msg.RowMoveTime">
        <source>%1 第 %2 行的运动时间超出 0..%3 ms，已拒绝，列表未改动：%4</source>
        <translation>%1, row %2: the move time lies outside 0..%3 ms; refused, the list is unchanged: %4</translation>
    </message>
    <message id="msg.TimeControlChar">
        <source>时间框含有控制字符，未添加或修改任何行：%1</source>
        <translation>The time box holds a control character; no row was added or changed: %1</translation>
    </message>
    <message id="msg.TimeRange">
        <source>运动时间须在 0..%1 ms 之间，未添加或修改任何行：%2</source>
        <translation>The move time must lie within 0..%1 ms; no row was added or changed: %2</translation>
    </message>
    <message id="msg.SourceEditor">
        <source>文本编辑器</source>
        <translation>Text editor</translation>
    </message>
    <message id="msg.SourceReadBack">
        <source>读回的动作组</source>
        <translation>Rows read from the board</translation>
    </message>
    <message id="msg.SourceClipboard">
        <source>剪贴板</source>
        <translation>Clipboard</translation>
    </message>
    <message id="msg.LineControlChar">
        <source>含有控制字符的命令未发送。</source>
        <translation>A command holding a control character was not sent.</translation>
    </message>
    <message id="msg.LineMalformedMove">
        <source>板子可能误读的动作行（含符号、空格或过长的数字）未发送。</source>
        <translation>A move line the board could read otherwise (a sign, a blank or a long number) was not sent.</translation>
    </message>
    <message id="msg.KeyMoveUnbounded">
        <source>“%1”的命令含有动作，但不是单独的动作行，无法按机器人配置限位；未发送。</source>
        <translation>The command of “%1” holds a move that is not a move row on its own, so the robot profile cannot bound it; nothing was sent.</translation>
    </message>
    <message id="msg.LinePulseRange">
        <source>脉宽超出 500..2500 的命令未发送。</source>
        <translation>A command with a pulse width outside 500..2500 was not sent.</translation>
    </message>
    <message id="msg.ReferenceClamped">
        <source>%1：通道 %2 的参考位置超出 500..2500，已限制到范围内。</source>
        <translation>%1: the reference pose of channels %2 lay outside 500..2500 and was clamped into range.</translation>
    </message>
    <message id="msg.EaseStepWidened">
        <source>较长的缓动行已按更宽的步长分段。</source>
        <translation>Long eased rows were cut into wider steps.</translation>
    </message>
    <message id="msg.EaseListLimit">
        <source>缓动子行已达上限，其余缓动行按线性发送。</source>
        <translation>The eased sub-rows reached their limit; the remaining eased rows are sent linearly.</translation>
    </message>
    <message id="msg.Easing">
        <source>缓动</source>
        <translation>Easing</translation>
    </message>
    <message id="msg.EaseLinear">
        <source>线性</source>
        <translation>Linear</translation>
    </message>
    <message id="msg.EaseInOut">
        <source>缓入缓出</source>
        <translation>Ease in-out</translation>
    </message>
    <message id="msg.EaseIn">
        <source>缓入</source>
        <translation>Ease in</translation>
    </message>
    <message id="msg.EaseOut">
        <source>缓出</source>
        <translation>Ease out</translation>
    </message>
    <message id="msg.EaseStep">
        <source>缓动步长(ms)</source>
        <translation>Easing step (ms)</translation>
    </message>
    <message id="msg.VerifyOption">
        <source>下载后校验</source>
        <translation>Verify after download</translation>
    </message>
    <message id="msg.VerifyOK">
        <source>校验通过：控制板保存的动作组 %1 与下载的一致</source>
        <translation>Verified: action group %1 on the board is what was sent</translation>
    </message>
    <message id="msg.VerifyMismatch">
        <source>校验失败：动作组 %1 的第 %2 行不一致。发送：%3 控制板：%4</source>
        <translation>Verify failed: row %2 of action group %1 differs. Sent: %3 Board: %4</translation>
    </message>
    <message id="msg.VerifyMissing">
        <source>(无)</source>
        <translation>(none)</translation>
    </message>
    <message id="msg.VerifyNoAnswer">
        <source>校验失败：控制板没有返回动作组 %1</source>
        <translation>Verify failed: the board did not return action group %1</translation>
    </message>
    <message id="msg.VerifyMismatchSubRow">
        <source>校验失败：动作组 %1 的第 %2 行（第 %5 个子行，共 %6 个）不一致。发送：%3 控制板：%4</source>
        <translation>Verify failed: row %2 (sub-row %5 of %6) of action group %1 differs. Sent: %3 Board: %4</translation>
    </message>
    <message id="msg.DownEarlyAnswer">
        <source>下载失败：控制板只确认了 %2 行中的 %1 行就报告已保存</source>
        <translation>Download failed: the board reported the group stored after acknowledging %1 of %2 rows</translation>
    </message>
    <message id="msg.DownStopped">
        <source>下载已停止：控制板把 %2 行中已发送的前 %1 行存为动作组 %3。要删除这个不完整的动作组吗？</source>
        <translation>Download stopped: the board stored the first %1 of %2 rows as action group %3. Delete this partial group?</translation>
    </message>
    <message id="msg.DownStoppedNothing">
        <source>下载已停止：还没有发送任何行，控制板没有保存这个列表的内容。</source>
        <translation>Download stopped before any row was sent: the board holds nothing of this list.</translation>
    </message>
    <message id="msg.DownStoppedUnknown">
        <source>下载已停止：已发送 %2 行中的 %1 行，但控制板没有说明存为哪个动作组。请在文件列表中查看并删除这个不完整的动作组。</source>
        <translation>Download stopped after %1 of %2 rows, but the board did not say which action group holds them. Look in the file list and delete that partial group.</translation>
    </message>
    <message id="msg.DownTooLarge">
        <source>列表下载为 %1 行（%2 字节），超过控制板一次下载保存的 %3 行（%4 字节）：没有发送任何内容。</source>
        <translation>The list downloads as %1 rows (%2 bytes), more than the board keeps of one download (%3 rows, %4 bytes): nothing was sent.</translation>
    </message>
    <message id="msg.ReadStalled">
        <source>读取已放弃：控制板 %1 秒内没有发来下一行，已读到的行不完整</source>
        <translation>Read abandoned: the board sent no line for %1 s; the rows read so far are incomplete</translation>
    </message>
    <message id="msg.ReadLinkLost">
        <source>读取已放弃：连接已断开，已读到的行不完整</source>
        <translation>Read abandoned: the link was lost; the rows read so far are incomplete</translation>
    </message>
    <message id="msg.ReadIncomplete">
        <source>读取没有完成：这些行不完整，不会导入到命令列表</source>
        <translation>The read did not finish: these rows are incomplete and are not loaded into the command list</translation>
    </message>
    <message id="msg.FileListSkipped">
        <source>%1 个控制板文件的名称含控制字符，未列出：%2</source>
        <translation>%1 board file(s) not listed: their names hold control characters: %2</translation>
    </message>
    <message id="msg.MotionTip">
        <source>舵机 %1：%2 ms，%3</source>
        <translation>Servo %1: %2 ms, %3</translation>
    </message>
    <message id="msg.MotionView">
        <source>运动曲线</source>
        <translation>Motion</translation>
    </message>
    <message id="msg.MotionShowStill">
        <source>显示 %1 个静止的</source>
        <translation>Show %1 still</translation>
    </message>
    <message id="msg.MotionHideStill">
        <source>隐藏静止的（%1）</source>
        <translation>Hide still (%1)</translation>
    </message>
    <message id="msg.FileCannotOpen">
        <source>无法打开“%1”：%2</source>
        <translation>Could not open &quot;%1&quot;: %2</translation>
    </message>
    <message id="msg.FileCannotRead">
        <source>无法读取“%1”：%2</source>
        <translation>Could not read &quot;%1&quot;: %2</translation>
    </message>
    <message id="msg.FileNotAction">
        <source>“%1”不是动作文件（%2），没有做任何改动。</source>
        <translation>&quot;%1&quot; is not an action file (%2); nothing was changed.</translation>
    </message>
    <message id="msg.FileRowCannotOpen">
        <source>无法打开“%1”：第 %2 行“%3”在“%4”处无法转换（需要 1 到 32 的通道号和整数），没有做任何改动。</source>
        <translation>Could not open &quot;%1&quot;: row %2 &quot;%3&quot; cannot be converted at &quot;%4&quot; (a channel 1 to 32 and a whole number are needed); nothing was changed.</translation>
    </message>
    <message id="msg.FileRowCannotSave">
        <source>无法保存“%1”：第 %2 行“%3”在“%4”处无法转换（需要 1 到 32 的通道号和整数），没有做任何改动。</source>
        <translation>Could not save &quot;%1&quot;: row %2 &quot;%3&quot; cannot be converted at &quot;%4&quot; (a channel 1 to 32 and a whole number are needed); nothing was changed.</translation>
    </message>
    <message id="msg.FileCannotSave">
        <source>无法保存“%1”：%2。磁盘上的文件没有改变。</source>
        <translation>Could not save &quot;%1&quot;: %2. The file on disk was not changed.</translation>
    </message>
    <message id="msg.SaveChanges">
        <source>命令列表已修改，是否保存？</source>
        <translation>Save changes?</translation>
    </message>
    <message id="msg.SaveChangesSave">
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message id="msg.SaveChangesDiscard">
        <source>不保存</source>
        <translation>Discard</translation>
    </message>
    <message id="msg.AssociationFailed">
        <source>无法注册文件关联：%1</source>
        <translation>The file association could not be registered: %1</translation>
    </message>
    <message id="msg.RobotProfileMenu">
        <source>机器人配置…</source>
        <translation>Robot profile…</translation>
    </message>
    <message id="msg.RobotProfileTitle">
        <source>机器人配置</source>
        <translation>Robot profile</translation>
    </message>
    <message id="msg.ProfileColName">
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message id="msg.ProfileColMin">
        <source>最小</source>
        <translation>Min</translation>
    </message>
    <message id="msg.ProfileColMax">
        <source>最大</source>
        <translation>Max</translation>
    </message>
    <message id="msg.ProfileColReverse">
        <source>反向</source>
        <translation>Reverse</translation>
    </message>
    <message id="msg.ProfileColMirror">
        <source>镜像</source>
        <translation>Mirror</translation>
    </message>
    <message id="msg.ProfileColSign">
        <source>符号</source>
        <translation>Sign</translation>
    </message>
    <message id="msg.ProfileLoad">
        <source>载入…</source>
        <translation>Load…</translation>
    </message>
    <message id="msg.ProfileSave">
        <source>保存…</source>
        <translation>Save…</translation>
    </message>
    <message id="msg.ProfilePreset">
        <source>预设…</source>
        <translation>Preset…</translation>
    </message>
    <message id="msg.PresetHexapod">
        <source>六足机器人</source>
        <translation>Hexapod</translation>
    </message>
    <message id="msg.PresetHumanoid17">
        <source>17自由度人形</source>
        <translation>Humanoid 17 DOF</translation>
    </message>
    <message id="msg.PresetArm">
        <source>机械臂</source>
        <translation>Arm</translation>
    </message>
    <message id="msg.ProfileFilter">
        <source>机器人配置 (*.zrobot)</source>
        <translation>Robot profile (*.zrobot)</translation>
    </message>
    <message id="msg.ProfileCannotRead">
        <source>无法读取机器人配置：%1</source>
        <translation>Cannot read the robot profile: %1</translation>
    </message>
    <message id="msg.ProfileBadValues">
        <source>机器人配置 %1 没有完全按原样读取，处理如下：
%2</source>
        <translation>The robot profile %1 was not read entirely as written; this is what was done:
%2</translation>
    </message>
    <message id="msg.ProfileCannotSave">
        <source>机器人配置没有保存：%1</source>
        <translation>The robot profile was not saved: %1</translation>
    </message>
    <message id="msg.ProfileFromFile">
        <source>文件：%1</source>
        <translation>File: %1</translation>
    </message>
    <message id="msg.ProfileNoFile">
        <source>未保存到文件：按“确定”后保存在设置文件夹中，下次启动时继续使用</source>
        <translation>Not saved to a file: on OK it is kept in the settings folder and used again at the next start</translation>
    </message>
    <message id="msg.ProfileStartUnreadable">
        <source>无法载入机器人配置，当前没有限位、没有反向通道：%1</source>
        <translation>The robot profile could not be loaded; no limits and no reversed channels are in force: %1</translation>
    </message>
    <message id="msg.ExportNoMoves">
        <source>列表中没有动作行，无法写成 C 头文件。</source>
        <translation>The list has no move row to write as a C header.</translation>
    </message>
    <message id="msg.ExportTooLong">
        <source>列表播放时间太长，C 头文件的开始时间超出 32 位。</source>
        <translation>The list plays too long for a C header: its start times go beyond 32 bits.</translation>
    </message>
    <message id="msg.ExportDone">
        <source>已导出：%1</source>
        <translation>Exported: %1</translation>
    </message>
    <message id="msg.ExportCsvFilter">
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message id="msg.ExportJsonFilter">
        <source>JSON 文件 (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message id="msg.ExportHeaderFilter">
        <source>C 头文件 (*.h)</source>
        <translation>C header (*.h)</translation>
    </message>
    <message id="msg.CsvWhereCell">
        <source>%1 第 %2 行第 %3 列</source>
        <translation>%1, line %2, column %3</translation>
    </message>
    <message id="msg.CsvWhereLine">
        <source>%1 第 %2 行</source>
        <translation>%1, line %2</translation>
    </message>
    <message id="msg.CsvEmpty">
        <source>%1：没有表头行，未导入。</source>
        <translation>%1: there is no header line; nothing was imported.</translation>
    </message>
    <message id="msg.CsvTooLarge">
        <source>%1：太大，无法导入（最多 %2 字节、%3 行、每个字段 %4 个字符）。</source>
        <translation>%1: too large to import (at most %2 bytes, %3 rows and %4 characters per field).</translation>
    </message>
    <message id="msg.CsvNotText">
        <source>%1：不是 UTF-8 文本。</source>
        <translation>%1: not UTF-8 text.</translation>
    </message>
    <message id="msg.CsvBadQuote">
        <source>%1：引号字段没有结束，或结束引号后还有文字。</source>
        <translation>%1: a quoted field is not closed, or text follows its closing quote.</translation>
    </message>
    <message id="msg.CsvBadHeader">
        <source>%1：未知或重复的列 "%2"（可用：start_ms、time_ms、S1 … S32、easing、command、moves）。</source>
        <translation>%1: unknown or repeated column "%2" (known: start_ms, time_ms, S1 … S32, easing, command, moves).</translation>
    </message>
    <message id="msg.CsvNoTime">
        <source>%1：缺少 time_ms 列。</source>
        <translation>%1: there is no time_ms column.</translation>
    </message>
    <message id="msg.CsvColumnCount">
        <source>%1：有 %2 个字段，表头有 %3 个。</source>
        <translation>%1: %2 fields where the header has %3.</translation>
    </message>
    <message id="msg.CsvNotNumber">
        <source>%1："%2" 不是 %3 到 %4 之间的整数。</source>
        <translation>%1: "%2" is not a whole number from %3 to %4.</translation>
    </message>
    <message id="msg.CsvBadEasing">
        <source>%1：未知的缓动 "%2"（linear、ease-in-out、ease-in、ease-out）。</source>
        <translation>%1: unknown easing "%2" (linear, ease-in-out, ease-in, ease-out).</translation>
    </message>
    <message id="msg.CsvBadMoves">
        <source>%1："%2" 不是有自己一列的通道，或该行没有任何通道。</source>
        <translation>%1: "%2" is not a channel with a column of its own, or the line names no channel.</translation>
    </message>
    <message id="msg.CsvBadCommand">
        <source>%1：行 "%2" 无法放入列表或保存到动作文件。</source>
        <translation>%1: the row "%2" cannot go into the list or be stored in an action file.</translation>
    </message>
    <message id="cap.MenuExport.Text">
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message id="cap.MenuImportCsv.Text">
        <source>导入 CSV…</source>
        <translation>Import CSV…</translation>
    </message>
    <message id="win.OK">
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message id="win.Usage">
        <source>用法：zeltrix [选项] [文件.tox]
打开 ZELTRIX 工作台窗口；给出的动作文件在启动时打开。

选项：
  -h, --help     显示此帮助并退出
  -v, --version  显示版本并退出
  --             其后的参数是文件名，即使以“-”开头
</source>
        <translation>Usage: zeltrix [options] [FILE.tox]
Opens the ZELTRIX Workbench window; an action file given is opened at start.

Options:
  -h, --help     show this help and exit
  -v, --version  show the version and exit
  --             what follows is a file name, even when it starts with &quot;-&quot;
</translation>
    </message>
    <message id="win.UnknownOption">
        <source>未知选项“%1”。</source>
        <translation>Unknown option &quot;%1&quot;.</translation>
    </message>
    <!-- Texts that stayed Chinese in English: the Tool menu, the fall sensor panel, the import entries, the file dialogs' filters -->
    <message id="cap.Menumpu6050.Text">
        <source>跌倒设置</source>
        <translation>Fall sensor settings</translation>
    </message>
    <message id="cap.LabelTolerance.Text">
        <source>允许误差</source>
        <translation>Allowed error</translation>
    </message>
    <message id="cap.CheckBoxshowmpu.Text">
        <source>获取传感器数据</source>
        <translation>Read sensor data</translation>
    </message>
    <message id="cap.Button7.Text">
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message id="cap.Menuinputtxtxd.Text">
        <source>导入.txt(相对)文件</source>
        <translation>Import .txt (relative) file</translation>
    </message>
    <message id="cap.Menuinputtxtwz.Text">
        <source>导入.txt(完整)文件</source>
        <translation>Import .txt (complete) file</translation>
    </message>
    <message id="msg.FilterActionOpen">
        <source>配置文件(*.tox);;原始文件(*.txt)</source>
        <translation>Action files (*.tox);;Raw files (*.txt)</translation>
    </message>
    <message id="msg.FilterActionSave">
        <source>配置文件(*.tox)</source>
        <translation>Action files (*.tox)</translation>
    </message>
    <message id="msg.FilterRawText">
        <source>原始文件(*.txt)</source>
        <translation>Raw files (*.txt)</translation>
    </message>
    <!-- Tooltips of the floating panels' buttons -->
    <message id="cap.Button3.ToolTip">
        <source>关闭设置面板</source>
        <translation>Close the settings panel</translation>
    </message>
    <message id="cap.btnreadallset.ToolTip">
        <source>从控制板读取它的所有设置</source>
        <translation>Read all of the board's settings</translation>
    </message>
    <message id="cap.setbtnok.ToolTip">
        <source>保存延迟发送和提示设置并关闭面板</source>
        <translation>Keep the delay and notice settings and close the panel</translation>
    </message>
    <message id="cap.CheckBoxagf.ToolTip">
        <source>动作组执行完毕时不显示提示</source>
        <translation>Say nothing when an action group has finished</translation>
    </message>
    <message id="cap.CheckBox1JD.ToolTip">
        <source>舵机显示角度而不是脉宽</source>
        <translation>Servos show angles instead of pulse widths</translation>
    </message>
    <message id="cap.CheckQuietNotices.ToolTip">
        <source>完成消息只显示在状态栏，不弹出提示</source>
        <translation>Finished messages go to the status bar only</translation>
    </message>
    <message id="cap.CheckBoxVerify.ToolTip">
        <source>下载后读回动作组并逐行比较</source>
        <translation>Read the group back after a download and compare it row by row</translation>
    </message>
    <message id="win.BoardBaudTip">
        <source>把控制板串口%1的波特率设为 %2</source>
        <translation>Set the board's serial port %1 to %2 baud</translation>
    </message>
    <message id="cap.Button2.ToolTip">
        <source>关闭PS2手柄面板</source>
        <translation>Close the PS2 gamepad panel</translation>
    </message>
    <message id="cap.ps2btnok.ToolTip">
        <source>保存手柄按键命令并发送到控制板</source>
        <translation>Keep the gamepad key commands and send them to the board</translation>
    </message>
    <message id="cap.Button9.ToolTip">
        <source>关闭遥控器面板</source>
        <translation>Close the remote control panel</translation>
    </message>
    <message id="cap.Button8.ToolTip">
        <source>保存遥控器按键命令并发送到控制板</source>
        <translation>Keep the remote's key commands and send them to the board</translation>
    </message>
    <message id="cap.Button6.ToolTip">
        <source>停止传感器数据并关闭跌倒设置面板</source>
        <translation>Stop the sensor data and close the fall sensor panel</translation>
    </message>
    <message id="cap.Button7.ToolTip">
        <source>把当前姿态设为跌倒限值并发送到控制板</source>
        <translation>Send the current attitude to the board as the fall limits</translation>
    </message>
    <message id="cap.Button5.ToolTip">
        <source>停止传感器数据并关闭面板</source>
        <translation>Stop the sensor data and close the panel</translation>
    </message>
    <message id="cap.CheckBoxshowmpu.ToolTip">
        <source>持续获取传感器的姿态数据</source>
        <translation>Keep reading the sensor's attitude</translation>
    </message>
    <!-- Tooltips of the File tab, the cloud tab, the update panel, the robot profile dialog and the About box -->
    <message id="cap.btnopenwithcmd.ToolTip">
        <source>把读取的各行载入命令列表</source>
        <translation>Load the rows read into the command list</translation>
    </message>
    <message id="cap.BtnNewFolder.ToolTip">
        <source>在当前文件夹中新建文件夹</source>
        <translation>Create a folder in the current folder</translation>
    </message>
    <message id="cap.BtnUpload.ToolTip">
        <source>选择本地文件上传到当前文件夹</source>
        <translation>Upload local files to the current folder</translation>
    </message>
    <message id="cap.Btnthisfile.ToolTip">
        <source>把打开的动作文件上传到当前文件夹</source>
        <translation>Upload the open action file to the current folder</translation>
    </message>
    <message id="cap.btnhomefolder.ToolTip">
        <source>回到用户目录</source>
        <translation>Go to your user folder</translation>
    </message>
    <message id="cap.btnlogin.ToolTip">
        <source>用输入的用户名登陆云存储</source>
        <translation>Log in to the cloud store with the name entered</translation>
    </message>
    <message id="cap.BtnUpLevel.ToolTip">
        <source>回到上一级文件夹</source>
        <translation>Go up one folder</translation>
    </message>
    <message id="cap.BtnBucketList.ToolTip">
        <source>回到根目录</source>
        <translation>Go to the root folder</translation>
    </message>
    <message id="cap.TransfersClear.ToolTip">
        <source>从列表中清除已结束的传输</source>
        <translation>Remove the finished transfers from the list</translation>
    </message>
    <message id="cap.BtnUpdate.ToolTip">
        <source>检查或安装新版本</source>
        <translation>Check for or install a new version</translation>
    </message>
    <message id="cap.BtnClose.ToolTip">
        <source>关闭升级面板</source>
        <translation>Close the update panel</translation>
    </message>
    <message id="msg.ProfileLoadTip">
        <source>从文件读取机器人配置</source>
        <translation>Load a robot profile from a file</translation>
    </message>
    <message id="msg.ProfileSaveTip">
        <source>把表格保存为机器人配置文件</source>
        <translation>Save the table as a robot profile file</translation>
    </message>
    <message id="msg.ProfileOkTip">
        <source>使用表格中的机器人配置</source>
        <translation>Use the robot profile in the table</translation>
    </message>
    <message id="msg.ProfileCancelTip">
        <source>放弃修改</source>
        <translation>Discard the changes</translation>
    </message>
    <message id="win.AboutCloseTip">
        <source>关闭“关于”窗口</source>
        <translation>Close the About box</translation>
    </message>
    <!-- Tooltips of the servo panel, the port tool bar, the prompt panel and the command text editor -->
    <message id="win.ServoVisibleTip">
        <source>显示或隐藏舵机 S%1</source>
        <translation>Show or hide servo S%1</translation>
    </message>
    <message id="cap.CheckMasterOffset.ToolTip">
        <source>勾选时全部舵机滑块把显示的舵机从各自当前位置平移，否则把所有舵机移到同一位置</source>
        <translation>Checked, the all-servos slider shifts the servos shown from where they are; unchecked, it moves every servo to one position</translation>
    </message>
    <message id="cap.Button1.ToolTip">
        <source>关闭提示</source>
        <translation>Close the message</translation>
    </message>
    <message id="cap.btnyes.ToolTip">
        <source>执行所问的操作</source>
        <translation>Go ahead with what is asked</translation>
    </message>
    <message id="cap.btnCancel.ToolTip">
        <source>不执行，关闭提示</source>
        <translation>Do nothing and close the message</translation>
    </message>
    <message id="cap.btnsave.ToolTip">
        <source>先保存命令列表，然后继续</source>
        <translation>Save the command list first, then go on</translation>
    </message>
    <message id="cap.btndiscard.ToolTip">
        <source>不保存修改，直接继续</source>
        <translation>Go on without saving the changes</translation>
    </message>
    <message id="cap.Button4.ToolTip">
        <source>用编辑后的各行替换命令列表</source>
        <translation>Replace the command list with the edited rows</translation>
    </message>
    <message id="cap.cmdmemoCancel.ToolTip">
        <source>放弃编辑，命令列表不变（Esc）</source>
        <translation>Drop the edit and keep the command list (Esc)</translation>
    </message>
    <message id="cap.ColumnTime.Header">
        <source>时间(ms)</source>
        <translation>Time (ms)</translation>
    </message>
    <message id="cap.ColumnStart.Header">
        <source>开始(ms)</source>
        <translation>Start (ms)</translation>
    </message>
    <message id="msg.CellTimeInvalid">
        <source>第 %1 行的运动时间须为 0 到 %2 之间的整数毫秒，未采用：%3</source>
        <translation>Row %1: the move time must be a whole number of ms from 0 to %2; not taken: %3</translation>
    </message>
    <message id="msg.CellTimeFixed">
        <source>第 %1 行（MP3 或 LED 行）没有运动时间可改；运行时它之后等待 %2 ms。</source>
        <translation>Row %1 (an MP3 or LED row) has no move time to change; playback waits %2 ms after it.</translation>
    </message>
    <message id="msg.CellStartFirst">
        <source>第 1 行总是从 0 ms 开始。</source>
        <translation>Row 1 always starts at 0 ms.</translation>
    </message>
    <message id="msg.CellStartFixed">
        <source>第 %1 行在第 %2 行结束时开始，而第 %2 行（MP3 或 LED 行）没有运动时间可改。</source>
        <translation>Row %1 starts when row %2 ends, and row %2 (an MP3 or LED row) has no move time to change.</translation>
    </message>
    <message id="msg.CellStartInvalid">
        <source>第 %1 行的开始时间须为 %2 到 %3 之间的整数毫秒，未采用：%4</source>
        <translation>Row %1: the start must be a whole number of ms from %2 to %3; not taken: %4</translation>
    </message>
    <!-- The board store and the pose the robot holds: power-on mark, Disable Offline button, new group number in the status line, unsent servos, Send pose. -->
    <message id="cap.ButtonDisableOffline.Text">
        <source>禁用脱机</source>
        <translation>Disable Offline</translation>
    </message>
    <message id="cap.ButtonDisableOffline.ToolTip">
        <source>控制板上电后不再自动执行动作组（发送 #Disable）</source>
        <translation>The board runs no action group at power-on any more (sends #Disable)</translation>
    </message>
    <message id="cap.MenuSendPose.Text">
        <source>发送当前姿态</source>
        <translation>Send pose</translation>
    </message>
    <message id="win.SendPoseTip">
        <source>把所有显示的舵机的当前值作为一条动作命令发给机器人</source>
        <translation>Sends the value of every shown servo to the robot as one move</translation>
    </message>
    <message id="win.ServoUnsentTip">
        <source>机器人没有收到此值</source>
        <translation>Not sent to the robot</translation>
    </message>
    <message id="win.OfflineMarkTip">
        <source>上电后自动执行的动作组 %1：由本程序于 %2 设置。控制板无法查询，别处的更改不会显示在这里。</source>
        <translation>Runs at power-on (group %1): set by this program on %2. The board cannot be asked, so a change made elsewhere does not show here.</translation>
    </message>
    <message id="win.DownStoredNew">
        <source>已存为新的动作组 %1；已存的动作组没有被替换。</source>
        <translation>Stored as new group %1; no stored group was replaced.</translation>
    </message>
    <!-- Live takes: Record Take, the servo widgets' take toggles, the keep question. -->
    <message id="cap.MenuArmAllVisible.Text">
        <source>录制所有显示的舵机</source>
        <translation>Record all shown servos in takes</translation>
    </message>
    <message id="cap.MenuDisarmAll.Text">
        <source>不录制任何舵机</source>
        <translation>Record no servo in takes</translation>
    </message>
    <message id="win.TakeArmAllTip">
        <source>下一次录制记录所有显示的舵机；其余的不记录</source>
        <translation>The next take records every shown servo and no other</translation>
    </message>
    <message id="win.TakeArmTip">
        <source>录制：下一次录制记录此舵机</source>
        <translation>Take: the next take records this servo</translation>
    </message>
    <message id="win.TakeRecord">
        <source>录制</source>
        <translation>Record Take</translation>
    </message>
    <message id="win.TakeStop">
        <source>停止录制</source>
        <translation>Stop Take</translation>
    </message>
    <message id="win.TakeRecordTip">
        <source>录制标记的舵机的实时动作（Ctrl+R）；列表不为空时同时运行列表的其他舵机</source>
        <translation>Records the live moves of the marked servos (Ctrl+R); over a list, the list plays its other servos meanwhile</translation>
    </message>
    <message id="win.TakeStopTip">
        <source>结束录制，然后选择保留或放弃（Ctrl+R）</source>
        <translation>Ends the take, then asks whether to keep it (Ctrl+R)</translation>
    </message>
    <message id="win.TakeNothingArmed">
        <source>没有标记要录制的舵机：点舵机上的圆点，或在舵机面板菜单中选择“录制所有显示的舵机”。</source>
        <translation>No servo is marked for the take: click the dot on a servo, or choose &quot;Record all shown servos in takes&quot; in the servo panel's menu.</translation>
    </message>
    <message id="win.TakeDone">
        <source>录制结束：%1 个舵机，%2 秒。</source>
        <translation>Take ended: %1 servos, %2 s.</translation>
    </message>
    <message id="win.TakeTooLong">
        <source>录制达到一小时，已自动停止。</source>
        <translation>The take reached one hour and stopped by itself.</translation>
    </message>
    <message id="win.TakeRowLimit">
        <source>保留后列表下载为 %1 行（%2 字节），超过控制板一次下载保存的 %3 行（%4 字节）：多出的行不会被保存。</source>
        <translation>Kept, the list downloads as %1 rows (%2 bytes), more than the board keeps of one download (%3 rows, %4 bytes): the rows beyond are not stored.</translation>
    </message>
    <message id="win.TakeOffTolerance">
        <source>列表运行录制的舵机时最多偏离录制 %1 µs（允许 %2 µs）：缓动行和 MP3 行不能按录制切分。</source>
        <translation>The list plays a recorded servo up to %1 µs from the take (tolerance %2 µs): eased rows and MP3 rows cannot be cut to follow it.</translation>
    </message>
    <message id="win.TakeKeepQuestion">
        <source>保留这次录制吗？</source>
        <translation>Keep the take?</translation>
    </message>
    <message id="win.TakeKeep">
        <source>保留</source>
        <translation>Keep</translation>
    </message>
    <message id="win.TakeDiscard">
        <source>放弃</source>
        <translation>Discard</translation>
    </message>
    <!-- The speed check: the robot profile's Max speed column, the question before Play and Download, the marks' tips, the CLI's lines. -->
    <message id="msg.ProfileColMaxSpeed">
        <source>最大速度 (µs/s)</source>
        <translation>Max speed (µs/s)</translation>
    </message>
    <message id="msg.ProfileMaxSpeedTip">
        <source>一个动作每秒最多可让此舵机走过的脉宽（µs/s）；0 表示不限</source>
        <translation>The fastest a move may drive this servo, in µs of pulse width per second; 0: no limit</translation>
    </message>
    <message id="msg.FileTooLarge">
        <source>“%1”有 %2 MB，超过动作文件的上限 %3 MB（控制板能存的动作远小于此），没有打开。</source>
        <translation>&quot;%1&quot; holds %2 MB, more than the %3 MB an action file may hold (far more than any board keeps); it was not opened.</translation>
    </message>
    <message id="msg.ExportRawValues">
        <source>导出列表原值（不套用机器人配置）</source>
        <translation>Export the list's own values (robot profile not applied)</translation>
    </message>
    <message id="msg.ProfileKeptCopy">
        <source>未保存到自己的文件：保存在设置文件夹中（%1），下次启动时继续使用</source>
        <translation>Not saved to a file of your own: kept in the settings folder (%1) and used again at the next start</translation>
    </message>
    <message id="msg.ProfileProbOpen">
        <source>无法打开（%2）</source>
        <translation>cannot be opened (%2)</translation>
    </message>
    <message id="msg.ProfileProbTooLarge">
        <source>大于 1 MiB，不是机器人配置</source>
        <translation>larger than 1 MiB: not a robot profile</translation>
    </message>
    <message id="msg.ProfileProbNotText">
        <source>不是文本（二进制数据或无法识别的编码；可用 UTF-8、带 BOM 的 UTF-16 或 GB18030），不是机器人配置</source>
        <translation>not text (binary data or an unknown encoding; UTF-8, UTF-16 with a byte order mark and GB18030 are read): not a robot profile</translation>
    </message>
    <message id="msg.ProfileProbNoChannel">
        <source>没有通道节 [S1]..[S32]，不是机器人配置</source>
        <translation>holds no channel section [S1]..[S32]: not a robot profile</translation>
    </message>
    <message id="msg.ProfileProbSection">
        <source>第 %1 行：节 %2 不是通道 S1..S32，已跳过该节</source>
        <translation>line %1: section %2 is no channel S1..S32; the section was skipped</translation>
    </message>
    <message id="msg.ProfileProbRepeated">
        <source>第 %1 行：节 %2 重复（首次在第 %3 行）；两处的键已合并，后面的取值优先</source>
        <translation>line %1: section %2 appears again (first at line %3); the keys of both were merged, later values win</translation>
    </message>
    <message id="msg.ProfileProbRepeatedKey">
        <source>第 %1 行：%2 重复设置；使用后面的取值 %3</source>
        <translation>line %1: %2 is set again; the later value %3 was taken</translation>
    </message>
    <message id="msg.ProfileProbStray">
        <source>第 %1 行：“%2” 不是通道节中的“键=值”行，已忽略</source>
        <translation>line %1: "%2" is no key=value line of a channel section; ignored</translation>
    </message>
    <message id="msg.ProfileProbUnknownKey">
        <source>第 %1 行：%2：未知的键，已忽略</source>
        <translation>line %1: %2: unknown key; ignored</translation>
    </message>
    <message id="msg.ProfileProbNotNumber">
        <source>第 %1 行：%2：不是整数，使用默认值 %3</source>
        <translation>line %1: %2: not a whole number; the default %3 was taken</translation>
    </message>
    <message id="msg.ProfileProbOutside">
        <source>第 %1 行：%2：超出 500..2500，使用 %3</source>
        <translation>line %1: %2: outside 500..2500; %3 was taken</translation>
    </message>
    <message id="msg.ProfileProbSwapped">
        <source>第 %1 行：%2：最小值大于最大值，已互换，使用 %3</source>
        <translation>line %1: %2: Min above Max; the two were swapped, %3 taken</translation>
    </message>
    <message id="msg.ProfileProbSpeed">
        <source>第 %1 行：%2：超出 0..100000，按不限速处理</source>
        <translation>line %1: %2: outside 0..100000; no speed limit taken</translation>
    </message>
    <message id="msg.ProfileProbPartner">
        <source>第 %1 行：%2：不是另一个通道 1..32，按无镜像处理</source>
        <translation>line %1: %2: names no other channel 1..32; no partner taken</translation>
    </message>
    <message id="msg.ProfileProbSign">
        <source>第 %1 行：%2：应为 1 或 -1，使用 %3</source>
        <translation>line %1: %2: neither 1 nor -1; %3 was taken</translation>
    </message>
    <message id="msg.ProfileProbName">
        <source>第 %1 行：%2 含有控制字符，不使用该名称</source>
        <translation>line %1: %2 holds control characters; no name taken</translation>
    </message>
    <message id="msg.ReadBackHeld">
        <source>从控制板读取的行已按机器人配置换回列表的取值（反向通道已反转回来）。以下取值停在限位上，无法得知限位前列表要求的值，载入的是限位值（行: 通道 取值）：
%1</source>
        <translation>The rows read from the board were turned back through the robot profile into list values (reversed channels turned back). These values sit on a limit: what the list asked before the limit cannot be known, the limit was loaded (row: channel value):
%1</translation>
    </message>
    <message id="win.SpeedAsk">
        <source>以下行要求舵机快于机器人配置的最大速度（行: 通道 要求速度 &gt; 限值，µs/s）：
%1
仍要继续吗？</source>
        <translation>These rows ask a servo to move faster than the robot profile's Max speed (row: channel asked &gt; limit, µs/s):
%1
Go on?</translation>
    </message>
    <message id="win.SpeedRowTip">
        <source>%1：要求 %2 µs/s，限值 %3 µs/s</source>
        <translation>%1: asks %2 µs/s, limit %3 µs/s</translation>
    </message>
    <message id="win.SpeedSteepest">
        <source>%1：最快的动作 %2 µs/s，在第 %3 行</source>
        <translation>%1: fastest move %2 µs/s, in row %3</translation>
    </message>
    <message id="win.SpeedNoMove">
        <source>%1：没有可测速度的动作</source>
        <translation>%1: no move whose speed can be measured</translation>
    </message>
    <message id="win.SpeedLimit">
        <source>限值 %1 µs/s</source>
        <translation>Limit %1 µs/s</translation>
    </message>
    <message id="win.SpeedGoingOn">
        <source>以下行要求舵机快于机器人配置的最大速度，照样发送（行: 通道 要求速度 &gt; 限值，µs/s）：
%1</source>
        <translation>These rows ask a servo to move faster than the robot profile's Max speed and are sent as they are (row: channel asked &gt; limit, µs/s):
%1</translation>
    </message>
    <message id="win.SpeedStrict">
        <source>以下行要求舵机快于机器人配置的最大速度；--strict：什么也没有发送（行: 通道 要求速度 &gt; 限值，µs/s）：
%1</source>
        <translation>These rows ask a servo to move faster than the robot profile's Max speed; --strict: nothing was sent (row: channel asked &gt; limit, µs/s):
%1</translation>
    </message>
</context>
</TS>
