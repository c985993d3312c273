// What a user would reach for instead of batchcalc on a big file: DuckDB and Polars, each reading
// rows of comma-separated numbers without a header and writing one formula's result per row to a
// file, on as many threads as asked. The formula is batchcalc's, over the letters A to Z, which
// both take as SQL column names.
// usage: node bench/peers.mjs duckdb|polars THREADS FIELDS FORMULA INPUT OUTPUT
//   run with NODE_PATH at the node_modules where bench/compare.sh installed them
import { runPeer } from './peer_engines.mjs';

const [engine, threads, fields, formula, input, output] = process.argv.slice(2);
const columns = Array.from({ length: Number(fields) }, (_, i) => String.fromCharCode(65 + i));

await runPeer(engine, threads, {
  async duckdb(connection) {
    const types = columns.map((column) => `'${column}': 'DOUBLE'`).join(', ');
    // In input order, as batchcalc writes them.
    await connection.run(
      `SET preserve_insertion_order = true; COPY (SELECT ${formula} AS r FROM read_csv('${input}', ` +
        `header = false, delim = ',', columns = {${types}})) TO '${output}' (HEADER false)`);
  },
  async polars(pl) {
    const schema = Object.fromEntries(columns.map((column) => [column, pl.Float64]));
    const rows = pl.scanCSV(input, { hasHeader: false, schema });
    const result = pl.SQLContext({ rows }).execute(`SELECT ${formula} AS r FROM rows`);
    // A sink is lazy too: collecting it runs the query, streaming, in input order.
    await result.sinkCSV(output, { includeHeader: false, maintainOrder: true }).collect();
  },
});
