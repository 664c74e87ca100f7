// Reads every WebVTT output of the conversions with the W3C validator: a file passes when
// the validator finds no error at all and reads the cues that were written, with their times.
//   node webvtt.mjs PARSER_DIR CONVERSIONS.jsonl VERDICTS.tsv
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const [parserMap, conversies, oordelen] = process.argv.slice(2);
const require = createRequire(path.join(path.resolve(parserMap), "package.json"));
const { WebVTTParser } = require("webvtt-parser");

// Players order cues that start together by their ends, the later end first; the converter
// writes them in the order read. Both lists are compared in the players' order.
const volgorde = (a, b) => a[0] - b[0] || b[1] - a[1];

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
      const gelezen = boom.cues
        .map((q) => [Math.round(q.startTime * 1000), Math.round(q.endTime * 1000)])
        .sort(volgorde);
      const geschreven = c.cues.map((q) => [q[0], q[1]]).sort(volgorde);
      for (let i = 0; i < geschreven.length; i++) {
        const [st, et] = gelezen[i];
        if (st !== geschreven[i][0] || et !== geschreven[i][1]) {
          fouten.push(`cue ${i + 1} read as ${st}-${et} ms, written ${geschreven[i][0]}-${geschreven[i][1]}`);
          break;
        }
      }
    }
  }
  const melding = fouten.slice(0, 3).join("; ").replace(/[\t\n\r]/g, " ");
  uit.push(`${c.naam}\tvtt\t${fouten.length === 0 ? "ok" : "fout"}\t${melding}\n`);
}
fs.writeFileSync(oordelen, uit.join(""));
