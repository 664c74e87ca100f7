<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>TOverzichtDialoog</name>
    <message>
        <source>Summary</source>
        <translation>Overzicht</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Melding</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Bestand</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
</context>
<context>
    <name>TQtDialogs</name>
    <message>
        <source>srt-files (*.srt)</source>
        <translation>srt-bestanden (*.srt)</translation>
    </message>
    <message>
        <source>vtt-files (*.vtt)</source>
        <translation>vtt-bestanden (*.vtt)</translation>
    </message>
    <message>
        <source>all files (*)</source>
        <translation>alle bestanden (*)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Overslaan</translation>
    </message>
    <message>
        <source>Skip all</source>
        <translation>Alles overslaan</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
</context>
<context>
    <name>TformLumaro</name>
    <message>
        <source>Open SRT-Files</source>
        <translation>SRT-bestanden openen</translation>
    </message>
    <message>
        <source>Lees SRT-files</source>
        <translation>SRT-bestanden lezen</translation>
    </message>
    <message>
        <source>Select your basis SRT-reading directory </source>
        <translation>Kies de map waarin naar SRT-bestanden wordt gezocht</translation>
    </message>
    <message numerus="yes">
        <source>%n SRT-Files found</source>
        <translation>
            <numerusform>%n SRT-bestand gevonden</numerusform>
            <numerusform>%n SRT-bestanden gevonden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n SRT file(s) gevonden!</source>
        <translation>
            <numerusform>%n SRT-bestand gevonden</numerusform>
            <numerusform>%n SRT-bestanden gevonden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files from SRT to VTT</source>
        <translation>
            <numerusform>%n bestand van SRT naar VTT</numerusform>
            <numerusform>%n bestanden van SRT naar VTT</numerusform>
        </translation>
    </message>
    <message>
        <source>Open VTT-Files</source>
        <translation>VTT-bestanden openen</translation>
    </message>
    <message>
        <source>Lees VTT-files</source>
        <translation>VTT-bestanden lezen</translation>
    </message>
    <message>
        <source>Select your basis VTT-reading directory </source>
        <translation>Kies de map waarin naar VTT-bestanden wordt gezocht</translation>
    </message>
    <message numerus="yes">
        <source>%n VTT-Files found</source>
        <translation>
            <numerusform>%n VTT-bestand gevonden</numerusform>
            <numerusform>%n VTT-bestanden gevonden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n VTT file(s)</source>
        <translation>
            <numerusform>%n VTT-bestand gevonden</numerusform>
            <numerusform>%n VTT-bestanden gevonden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files from VTT to SRT</source>
        <translation>
            <numerusform>%n bestand van VTT naar SRT</numerusform>
            <numerusform>%n bestanden van VTT naar SRT</numerusform>
        </translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Overgeslagen</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Niet gevonden</translation>
    </message>
    <message>
        <source>No cues</source>
        <translation>Geen cues</translation>
    </message>
    <message>
        <source>Not converted</source>
        <translation>Niet omgezet</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 van %2</translation>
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
        <translation>%1 u %2 min</translation>
    </message>
    <message>
        <source>, about %1 left</source>
        <translation>, nog ongeveer %1</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Lumaro %1&lt;/h3&gt;&lt;p&gt;Converts subtitle files between SubRip (.srt) and WebVTT (.vtt), a whole folder at a time, and tidies the cues on the way.&lt;/p&gt;&lt;p&gt;&lt;b&gt;How to&lt;/b&gt;&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Open &amp;rsaquo; SRT (files) or VTT (files) picks files; SRT (dir) or VTT (dir) picks a folder, which is searched with all its sub-folders. Files and folders can also be dropped on the window.&lt;/li&gt;&lt;li&gt;Convert writes each output beside its input, in the other format, or into the folder that Settings names. Stop, or Escape, ends the batch once the files in progress are done.&lt;/li&gt;&lt;li&gt;A click on a row converted &amp;ldquo;Ok&amp;rdquo; shows its input and output side by side on the View tab.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;No input file is ever changed. Each command&apos;s key is shown beside it in the menu; Alt with the underlined letter opens a menu. The same conversion runs without a window as &lt;nobr&gt;&lt;tt&gt;lumaro-convert&lt;/tt&gt;&lt;/nobr&gt;.&lt;/p&gt;&lt;p&gt;Licence: %2&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Lumaro %1&lt;/h3&gt;&lt;p&gt;Zet ondertitelbestanden om tussen SubRip (.srt) en WebVTT (.vtt), een hele map tegelijk, en ruimt de cues onderweg op.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Zo werkt het&lt;/b&gt;&lt;/p&gt;&lt;ol&gt;&lt;li&gt;Openen &amp;rsaquo; SRT (bestanden) of VTT (bestanden) kiest bestanden; SRT (map) of VTT (map) kiest een map, die met al haar submappen wordt doorzocht. Bestanden en mappen kunnen ook op het venster worden gesleept.&lt;/li&gt;&lt;li&gt;Omzetten schrijft elke uitvoer naast zijn invoer, in het andere formaat, of in de map die Instellingen noemt. Stoppen, of Escape, beëindigt de reeks zodra de bestanden die bezig zijn klaar zijn.&lt;/li&gt;&lt;li&gt;Een klik op een rij die &amp;ldquo;Ok&amp;rdquo; is omgezet, toont invoer en uitvoer naast elkaar op het tabblad Bekijken.&lt;/li&gt;&lt;/ol&gt;&lt;p&gt;Geen invoerbestand wordt ooit gewijzigd. De toets van elke opdracht staat ernaast in het menu; Alt met de onderstreepte letter opent een menu. Dezelfde omzetting draait zonder venster als &lt;nobr&gt;&lt;tt&gt;lumaro-convert&lt;/tt&gt;&lt;/nobr&gt;.&lt;/p&gt;&lt;p&gt;Licentie: %2&lt;/p&gt;</translation>
    </message>
    <message>
        <source>[Only the first %1 MB of %2 MB are shown.]</source>
        <translation>[Alleen de eerste %1 MB van %2 MB worden getoond.]</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Omzetten</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Bekijken</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Input-file(s) ()</source>
        <translation>Invoerbestanden</translation>
    </message>
    <message>
        <source>Output-file(s) ()</source>
        <translation>Uitvoerbestanden</translation>
    </message>
    <message>
        <source>&amp;Remove from list</source>
        <translation>Uit de lijst &amp;verwijderen</translation>
    </message>
    <message>
        <source>Open containing &amp;folder</source>
        <translation>Bovenliggende &amp;map openen</translation>
    </message>
    <message>
        <source>&amp;Copy path</source>
        <translation>Pad &amp;kopiëren</translation>
    </message>
    <message>
        <source>Lees Directory</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Afsluiten</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Wissen</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Openen</translation>
    </message>
    <message>
        <source>&amp;SRT (files)</source>
        <translation>&amp;SRT (bestanden)</translation>
    </message>
    <message>
        <source>SRT (&amp;dir)</source>
        <translation>SRT (&amp;map)</translation>
    </message>
    <message>
        <source>&amp;VTT (files)</source>
        <translation>&amp;VTT (bestanden)</translation>
    </message>
    <message>
        <source>VTT (d&amp;ir)</source>
        <translation>VTT (m&amp;ap)</translation>
    </message>
    <message>
        <source>Con&amp;vert</source>
        <translation>Om&amp;zetten</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>Sto&amp;ppen</translation>
    </message>
    <message>
        <source>Se&amp;ttings</source>
        <translation>&amp;Instellingen</translation>
    </message>
    <message>
        <source>Outputs &amp;beside their inputs</source>
        <translation>Uitvoer &amp;naast de invoer</translation>
    </message>
    <message>
        <source>Outputs into a &amp;folder…</source>
        <translation>Uitvoer in een &amp;map…</translation>
    </message>
    <message>
        <source>&amp;Keep existing outputs</source>
        <translation>Bestaande uitvoer &amp;behouden</translation>
    </message>
    <message>
        <source>Byte-order &amp;mark at the start</source>
        <translation>Byte-order-&amp;markering aan het begin</translation>
    </message>
    <message>
        <source>T&amp;idying</source>
        <translation>&amp;Opruimen</translation>
    </message>
    <message>
        <source>Remove [&amp;annotations]</source>
        <translation>[&amp;Aantekeningen] verwijderen</translation>
    </message>
    <message>
        <source>&amp;Split long cues and break long lines</source>
        <translation>Lange cues &amp;splitsen en lange regels afbreken</translation>
    </message>
    <message>
        <source>Repair overlapping &amp;times</source>
        <translation>Overlappende &amp;tijden herstellen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;About Lumaro</source>
        <translation>&amp;Over Lumaro</translation>
    </message>
    <message>
        <source>Show the last &amp;summary</source>
        <translation>Laatste &amp;overzicht tonen</translation>
    </message>
    <message>
        <source>Nothing is listed yet. Open files (%1, %2) or a folder (%3, %4), or drop files or folders here.</source>
        <translation>Er staat nog niets in de lijst. Open bestanden (%1, %2) of een map (%3, %4), of sleep bestanden of mappen hierheen.</translation>
    </message>
    <message>
        <source>The search could not take these entries:</source>
        <translation>Het zoeken kon deze items niet meenemen:</translation>
    </message>
    <message>
        <source>SubRip and WebVTT files were dropped together. Which way should they be converted? Only the files of that kind are listed.</source>
        <translation>Er zijn SubRip- en WebVTT-bestanden samen gesleept. Welke kant op moeten ze worden omgezet? Alleen de bestanden van die soort komen in de lijst.</translation>
    </message>
    <message>
        <source>Which way should the files in the dropped folders be converted?</source>
        <translation>Welke kant op moeten de bestanden in de gesleepte mappen worden omgezet?</translation>
    </message>
    <message>
        <source>Nothing opened: no .srt or .vtt file or folder was dropped.</source>
        <translation>Niets geopend: er is geen .srt- of .vtt-bestand of map gesleept.</translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file(s) left out: not %1</source>
        <translation>
            <numerusform>%n gesleept bestand weggelaten: geen %1</numerusform>
            <numerusform>%n gesleepte bestanden weggelaten: geen %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopped: %1 converted, %2 failed, %3 skipped, %4 without cues, %5 not converted</source>
        <translation>Gestopt: %1 omgezet, %2 mislukt, %3 overgeslagen, %4 zonder cues, %5 niet omgezet</translation>
    </message>
    <message>
        <source>%1 converted, %2 failed, %3 skipped, %4 without cues</source>
        <translation>%1 omgezet, %2 mislukt, %3 overgeslagen, %4 zonder cues</translation>
    </message>
    <message>
        <source>Select the folder for the outputs</source>
        <translation>Kies de map voor de uitvoer</translation>
    </message>
    <message>
        <source>Output-file(s) (%1)</source>
        <translation>Uitvoerbestanden (%1)</translation>
    </message>
    <message>
        <source>About Lumaro</source>
        <translation>Over Lumaro</translation>
    </message>
    <message>
        <source>Western (windows-1252)</source>
        <translation>West-Europees (windows-1252)</translation>
    </message>
    <message>
        <source>Western (iso-8859-15)</source>
        <translation>West-Europees (iso-8859-15)</translation>
    </message>
    <message>
        <source>Central European (windows-1250)</source>
        <translation>Centraal-Europees (windows-1250)</translation>
    </message>
    <message>
        <source>Central European (iso-8859-2)</source>
        <translation>Centraal-Europees (iso-8859-2)</translation>
    </message>
    <message>
        <source>Cyrillic (windows-1251)</source>
        <translation>Cyrillisch (windows-1251)</translation>
    </message>
    <message>
        <source>Cyrillic (koi8-r)</source>
        <translation>Cyrillisch (koi8-r)</translation>
    </message>
    <message>
        <source>Greek (windows-1253)</source>
        <translation>Grieks (windows-1253)</translation>
    </message>
    <message>
        <source>Turkish (windows-1254)</source>
        <translation>Turks (windows-1254)</translation>
    </message>
    <message>
        <source>Hebrew (windows-1255)</source>
        <translation>Hebreeuws (windows-1255)</translation>
    </message>
    <message>
        <source>Arabic (windows-1256)</source>
        <translation>Arabisch (windows-1256)</translation>
    </message>
    <message>
        <source>Baltic (windows-1257)</source>
        <translation>Baltisch (windows-1257)</translation>
    </message>
    <message>
        <source>Vietnamese (windows-1258)</source>
        <translation>Vietnamees (windows-1258)</translation>
    </message>
    <message>
        <source>Thai (windows-874)</source>
        <translation>Thai (windows-874)</translation>
    </message>
    <message>
        <source>Chinese, simplified (gb18030)</source>
        <translation>Chinees, vereenvoudigd (gb18030)</translation>
    </message>
    <message>
        <source>Chinese, traditional (big5)</source>
        <translation>Chinees, traditioneel (big5)</translation>
    </message>
    <message>
        <source>Japanese (shift_jis)</source>
        <translation>Japans (shift_jis)</translation>
    </message>
    <message>
        <source>Japanese (euc-jp)</source>
        <translation>Japans (euc-jp)</translation>
    </message>
    <message>
        <source>Korean (euc-kr)</source>
        <translation>Koreaans (euc-kr)</translation>
    </message>
    <message>
        <source> (the file is not UTF-8 and its encoding could not be told; choose it under Settings › Encoding of the inputs)</source>
        <translation> (het bestand is geen UTF-8 en de codering ervan kon niet worden bepaald; kies die onder Instellingen › Codering van de invoer)</translation>
    </message>
    <message>
        <source>%1 Line %2.</source>
        <translation>%1 Line %2.</translation>
    </message>
    <message>
        <source>&amp;Leave out cues whose time cannot be read</source>
        <translation>Cues met een onleesbare tijd &amp;weglaten</translation>
    </message>
    <message>
        <source>&amp;Encoding of the inputs</source>
        <translation>&amp;Codering van de invoer</translation>
    </message>
    <message>
        <source>&amp;Detect</source>
        <translation>&amp;Herkennen</translation>
    </message>
    <message>
        <source>&amp;UTF-8 (and files with a Unicode mark)</source>
        <translation>&amp;UTF-8 (en bestanden met een Unicode-markering)</translation>
    </message>
    <message>
        <source>Read as %1.</source>
        <translation>Gelezen als %1.</translation>
    </message>
    <message>
        <source>; %1 of %2 workers ran</source>
        <translation>; %1 van %2 werkers liepen</translation>
    </message>
</context>
</TS>
