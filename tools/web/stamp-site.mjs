// Writes the site's file list and a version made from their contents into the service worker,
// so a new build replaces the offline copy and an unchanged one keeps it.
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const site = process.argv[2];
const files = readdirSync(site).filter((f) => f !== "sw.js" && !f.startsWith(".")).sort();
const hash = createHash("sha256");
for (const f of files) hash.update(f).update(readFileSync(join(site, f)));
const sw = join(site, "sw.js");
const text = readFileSync(sw, "utf8")
  .replace("@VERSION@", hash.digest("hex").slice(0, 16))
  .replace("@FILES@", JSON.stringify(["./", ...files]));
writeFileSync(sw, text);
