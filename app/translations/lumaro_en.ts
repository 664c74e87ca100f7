<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TOverzichtDialoog</name>
    <message>
        <source>Summary</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>TQtDialogs</name>
    <message>
        <source>srt-files (*.srt)</source>
        <translation>srt-files (*.srt)</translation>
    </message>
    <message>
        <source>vtt-files (*.vtt)</source>
        <translation>vtt-files (*.vtt)</translation>
    </message>
    <message>
        <source>all files (*)</source>
        <translation>all files (*)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Skip all</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>TformLumaro</name>
    <message>
        <source>Open SRT-Files</source>
        <translation>Open SRT files</translation>
    </message>
    <message>
        <source>Lees SRT-files</source>
        <translation>Read SRT files</translation>
    </message>
    <message>
        <source>Select your basis SRT-reading directory </source>
        <translation>Select the folder to search for SRT files</translation>
    </message>
    <message numerus="yes">
        <source>%n SRT-Files found</source>
        <translation>
            <numerusform>%n SRT file found</numerusform>
            <numerusform>%n SRT files found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n SRT file(s) gevonden!</source>
        <translation>
            <numerusform>%n SRT file found</numerusform>
            <numerusform>%n SRT files found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files from SRT to VTT</source>
        <translation>
            <numerusform>%n file from SRT to VTT</numerusform>
            <numerusform>%n files from SRT to VTT</numerusform>
        </translation>
    </message>
    <message>
        <source>Open VTT-Files</source>
        <translation>Open VTT files</translation>
    </message>
    <message>
        <source>Lees VTT-files</source>
        <translation>Read VTT files</translation>
    </message>
    <message>
        <source>Select your basis VTT-reading directory </source>
        <translation>Select the folder to search for VTT files</translation>
    </message>
    <message numerus="yes">
        <source>%n VTT-Files found</source>
        <translation>
            <numerusform>%n VTT file found</numerusform>
            <numerusform>%n VTT files found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n VTT file(s)</source>
        <translation>
            <numerusform>%n VTT file found</numerusform>
            <numerusform>%n VTT files found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files from VTT to SRT</source>
        <translation>
            <numerusform>%n file from VTT to SRT</numerusform>
            <numerusform>%n files from VTT to SRT</numerusform>
        </translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>No cues</source>
        <translation>No cues</translation>
    </message>
    <message>
        <source>Not converted</source>
        <translation>Not converted</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>, about %1 left</source>
        <translation>, about %1 left</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Lumaro %1&lt;/h3&gt;&lt;p&gt;Converts subtitle files between SubRip (.srt) and WebVTT (.vtt), a whole folder at a time, and tidies the cues on the way.&lt;/p&gt;&lt;p&gt;&lt;b&gt;How to&lt;/b&gt;&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Open &amp;rsaquo; SRT (files) or VTT (files) picks files; SRT (dir) or VTT (dir) picks a folder, which is searched with all its sub-folders. Files and folders can also be dropped on the window.&lt;/li&gt;&lt;li&gt;Convert writes each output beside its input, in the other format, or into the folder that Settings names. Stop, or Escape, ends the batch once the files in progress are done.&lt;/li&gt;&lt;li&gt;A click on a row converted &amp;ldquo;Ok&amp;rdquo; shows its input and output side by side on the View tab.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;No input file is ever changed. Each command&apos;s key is shown beside it in the menu; Alt with the underlined letter opens a menu. The same conversion runs without a window as &lt;nobr&gt;&lt;tt&gt;lumaro-convert&lt;/tt&gt;&lt;/nobr&gt;.&lt;/p&gt;&lt;p&gt;Licence: %2&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Lumaro %1&lt;/h3&gt;&lt;p&gt;Converts subtitle files between SubRip (.srt) and WebVTT (.vtt), a whole folder at a time, and tidies the cues on the way.&lt;/p&gt;&lt;p&gt;&lt;b&gt;How to&lt;/b&gt;&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Open &amp;rsaquo; SRT (files) or VTT (files) picks files; SRT (dir) or VTT (dir) picks a folder, which is searched with all its sub-folders. Files and folders can also be dropped on the window.&lt;/li&gt;&lt;li&gt;Convert writes each output beside its input, in the other format, or into the folder that Settings names. Stop, or Escape, ends the batch once the files in progress are done.&lt;/li&gt;&lt;li&gt;A click on a row converted &amp;ldquo;Ok&amp;rdquo; shows its input and output side by side on the View tab.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;No input file is ever changed. Each command&apos;s key is shown beside it in the menu; Alt with the underlined letter opens a menu. The same conversion runs without a window as &lt;nobr&gt;&lt;tt&gt;lumaro-convert&lt;/tt&gt;&lt;/nobr&gt;.&lt;/p&gt;&lt;p&gt;Licence: %2&lt;/p&gt;</translation>
    </message>
    <message>
        <source>[Only the first %1 MB of %2 MB are shown.]</source>
        <translation>[Only the first %1 MB of %2 MB are shown.]</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Input-file(s) ()</source>
        <translation>Input files</translation>
    </message>
    <message>
        <source>Output-file(s) ()</source>
        <translation>Output files</translation>
    </message>
    <message>
        <source>&amp;Remove from list</source>
        <translation>&amp;Remove from list</translation>
    </message>
    <message>
        <source>Open containing &amp;folder</source>
        <translation>Open containing &amp;folder</translation>
    </message>
    <message>
        <source>&amp;Copy path</source>
        <translation>&amp;Copy path</translation>
    </message>
    <message>
        <source>Lees Directory</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;SRT (files)</source>
        <translation>&amp;SRT (files)</translation>
    </message>
    <message>
        <source>SRT (&amp;dir)</source>
        <translation>SRT (&amp;dir)</translation>
    </message>
    <message>
        <source>&amp;VTT (files)</source>
        <translation>&amp;VTT (files)</translation>
    </message>
    <message>
        <source>VTT (d&amp;ir)</source>
        <translation>VTT (d&amp;ir)</translation>
    </message>
    <message>
        <source>Con&amp;vert</source>
        <translation>Con&amp;vert</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>Se&amp;ttings</source>
        <translation>Se&amp;ttings</translation>
    </message>
    <message>
        <source>Outputs &amp;beside their inputs</source>
        <translation>Outputs &amp;beside their inputs</translation>
    </message>
    <message>
        <source>Outputs into a &amp;folder…</source>
        <translation>Outputs into a &amp;folder…</translation>
    </message>
    <message>
        <source>&amp;Keep existing outputs</source>
        <translation>&amp;Keep existing outputs</translation>
    </message>
    <message>
        <source>Byte-order &amp;mark at the start</source>
        <translation>Byte-order &amp;mark at the start</translation>
    </message>
    <message>
        <source>T&amp;idying</source>
        <translation>T&amp;idying</translation>
    </message>
    <message>
        <source>Remove [&amp;annotations]</source>
        <translation>Remove [&amp;annotations]</translation>
    </message>
    <message>
        <source>&amp;Split long cues and break long lines</source>
        <translation>&amp;Split long cues and break long lines</translation>
    </message>
    <message>
        <source>Repair overlapping &amp;times</source>
        <translation>Repair overlapping &amp;times</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;About Lumaro</source>
        <translation>&amp;About Lumaro</translation>
    </message>
    <message>
        <source>Show the last &amp;summary</source>
        <translation>Show the last &amp;summary</translation>
    </message>
    <message>
        <source>Nothing is listed yet. Open files (%1, %2) or a folder (%3, %4), or drop files or folders here.</source>
        <translation>Nothing is listed yet. Open files (%1, %2) or a folder (%3, %4), or drop files or folders here.</translation>
    </message>
    <message>
        <source>The search could not take these entries:</source>
        <translation>The search could not take these entries:</translation>
    </message>
    <message>
        <source>SubRip and WebVTT files were dropped together. Which way should they be converted? Only the files of that kind are listed.</source>
        <translation>SubRip and WebVTT files were dropped together. Which way should they be converted? Only the files of that kind are listed.</translation>
    </message>
    <message>
        <source>Which way should the files in the dropped folders be converted?</source>
        <translation>Which way should the files in the dropped folders be converted?</translation>
    </message>
    <message>
        <source>Nothing opened: no .srt or .vtt file or folder was dropped.</source>
        <translation>Nothing opened: no .srt or .vtt file or folder was dropped.</translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file(s) left out: not %1</source>
        <translation>
            <numerusform>%n dropped file left out: not %1</numerusform>
            <numerusform>%n dropped files left out: not %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopped: %1 converted, %2 failed, %3 skipped, %4 without cues, %5 not converted</source>
        <translation>Stopped: %1 converted, %2 failed, %3 skipped, %4 without cues, %5 not converted</translation>
    </message>
    <message>
        <source>%1 converted, %2 failed, %3 skipped, %4 without cues</source>
        <translation>%1 converted, %2 failed, %3 skipped, %4 without cues</translation>
    </message>
    <message>
        <source>Select the folder for the outputs</source>
        <translation>Select the folder for the outputs</translation>
    </message>
    <message>
        <source>Output-file(s) (%1)</source>
        <translation>Output files (%1)</translation>
    </message>
    <message>
        <source>About Lumaro</source>
        <translation>About Lumaro</translation>
    </message>
    <message>
        <source>Western (windows-1252)</source>
        <translation>Western (windows-1252)</translation>
    </message>
    <message>
        <source>Western (iso-8859-15)</source>
        <translation>Western (iso-8859-15)</translation>
    </message>
    <message>
        <source>Central European (windows-1250)</source>
        <translation>Central European (windows-1250)</translation>
    </message>
    <message>
        <source>Central European (iso-8859-2)</source>
        <translation>Central European (iso-8859-2)</translation>
    </message>
    <message>
        <source>Cyrillic (windows-1251)</source>
        <translation>Cyrillic (windows-1251)</translation>
    </message>
    <message>
        <source>Cyrillic (koi8-r)</source>
        <translation>Cyrillic (koi8-r)</translation>
    </message>
    <message>
        <source>Greek (windows-1253)</source>
        <translation>Greek (windows-1253)</translation>
    </message>
    <message>
        <source>Turkish (windows-1254)</source>
        <translation>Turkish (windows-1254)</translation>
    </message>
    <message>
        <source>Hebrew (windows-1255)</source>
        <translation>Hebrew (windows-1255)</translation>
    </message>
    <message>
        <source>Arabic (windows-1256)</source>
        <translation>Arabic (windows-1256)</translation>
    </message>
    <message>
        <source>Baltic (windows-1257)</source>
        <translation>Baltic (windows-1257)</translation>
    </message>
    <message>
        <source>Vietnamese (windows-1258)</source>
        <translation>Vietnamese (windows-1258)</translation>
    </message>
    <message>
        <source>Thai (windows-874)</source>
        <translation>Thai (windows-874)</translation>
    </message>
    <message>
        <source>Chinese, simplified (gb18030)</source>
        <translation>Chinese, simplified (gb18030)</translation>
    </message>
    <message>
        <source>Chinese, traditional (big5)</source>
        <translation>Chinese, traditional (big5)</translation>
    </message>
    <message>
        <source>Japanese (shift_jis)</source>
        <translation>Japanese (shift_jis)</translation>
    </message>
    <message>
        <source>Japanese (euc-jp)</source>
        <translation>Japanese (euc-jp)</translation>
    </message>
    <message>
        <source>Korean (euc-kr)</source>
        <translation>Korean (euc-kr)</translation>
    </message>
    <message>
        <source> (the file is not UTF-8 and its encoding could not be told; choose it under Settings › Encoding of the inputs)</source>
        <translation> (the file is not UTF-8 and its encoding could not be told; choose it under Settings › Encoding of the inputs)</translation>
    </message>
    <message>
        <source>%1 Line %2.</source>
        <translation>%1 Line %2.</translation>
    </message>
    <message>
        <source>&amp;Leave out cues whose time cannot be read</source>
        <translation>&amp;Leave out cues whose time cannot be read</translation>
    </message>
    <message>
        <source>&amp;Encoding of the inputs</source>
        <translation>&amp;Encoding of the inputs</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>&amp;Detect</translation>
    </message>
    <message>
        <source>&amp;UTF-8 (and files with a Unicode mark)</source>
        <translation>&amp;UTF-8 (and files with a Unicode mark)</translation>
    </message>
    <message>
        <source>Read as %1.</source>
        <translation>Read as %1.</translation>
    </message>
    <message>
        <source>; %1 of %2 workers ran</source>
        <translation>; %1 of %2 workers ran</translation>
    </message>
</context>
</TS>
