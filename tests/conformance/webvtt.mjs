// Reads every WebVTT output of the conversions with the W3C validator: a file passes when
// the validator finds no error at all and reads the cues that were written, with their times.
//   node webvtt.mjs PARSER_DIR CONVERSIONS.jsonl VERDICTS.tsv
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const [parserMap, conversies, oordelen] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(parserMap), "package.json"));
const { WebVTTParser } = require("webvtt-parser");

const uit = [];
for (const regel of fs.readFileSync(conversies, "utf8").split("\n")) {
  if (!regel) continue;
  const c = JSON.parse(regel);
  if (c.doel !== "vtt" || c.fout !== undefined) continue;
  const tekst = fs.readFileSync(c.uitvoer, "utf8");
  const boom = new WebVTTParser().parse(tekst, "metadata");
  const fouten = boom.errors.map((f) => `line ${f.line}: ${f.message}`);
  if (fouten.length === 0) {
    if (boom.cues.length !== c.cues.length) {
      fouten.push(`read ${boom.cues.length} cues of the ${c.cues.length} written`);
    } else {
      for (let i = 0; i < c.cues.length; i++) {
        const st = Math.round(boom.cues[i].startTime * 1000);
        const et = Math.round(boom.cues[i].endTime * 1000);
        if (st !== c.cues[i][0] || et !== c.cues[i][1]) {
          fouten.push(`cue ${i + 1} read as ${st}-${et} ms, written ${c.cues[i][0]}-${c.cues[i][1]}`);
          break;
        }
      }
    }
  }
  const melding = fouten.slice(0, 3).join("; ").replace(/[\t\n\r]/g, " ");
  uit.push(`${c.naam}\tvtt\t${fouten.length === 0 ? "ok" : "fout"}\t${melding}\n`);
}
fs.writeFileSync(oordelen, uit.join(""));
