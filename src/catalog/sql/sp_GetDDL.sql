CREATE PROCEDURE [sp_GetDDL]
  @TBL                VARCHAR(255)
AS
BEGIN
  SET NOCOUNT ON;
  DECLARE @LF NVARCHAR(1) = NCHAR(10);
  DECLARE @SCHEMANAME SYSNAME = ISNULL(PARSENAME(@TBL, 2), N'dbo');
  DECLARE @TBLNAME SYSNAME = PARSENAME(@TBL, 1);
  DECLARE @QUALIFIED NVARCHAR(600) = QUOTENAME(@SCHEMANAME) + N'.' + QUOTENAME(@TBLNAME);
  DECLARE @OBJID INT;
  DECLARE @TYPE NVARCHAR(2);
  DECLARE @FINAL NVARCHAR(MAX) = N'';

  IF LEFT(@TBLNAME, 1) = N'#'
  BEGIN
    SET @OBJID = OBJECT_ID(N'tempdb..' + @TBLNAME);
    IF @OBJID IS NULL
    BEGIN
      SELECT CAST(NULL AS SYSNAME) AS SchemaName, CAST(NULL AS SYSNAME) AS TableName,
             CAST(NULL AS NVARCHAR(MAX)) AS Item WHERE 1 = 0;
      RETURN;
    END;
    SET @FINAL = N'CREATE TABLE ' + QUOTENAME(@TBLNAME) + N' (' + STUFF((
      SELECT N',' + @LF + N'    ' + QUOTENAME(c.name) + N' ' + t.name
        + CASE
            WHEN t.name IN (N'varchar', N'char', N'varbinary', N'binary')
              THEN N'(' + CASE WHEN c.max_length = -1 THEN N'max' ELSE CONVERT(NVARCHAR(10), c.max_length) END + N')'
            WHEN t.name IN (N'nvarchar', N'nchar')
              THEN N'(' + CASE WHEN c.max_length = -1 THEN N'max' ELSE CONVERT(NVARCHAR(10), c.max_length / 2) END + N')'
            WHEN t.name IN (N'decimal', N'numeric')
              THEN N'(' + CONVERT(NVARCHAR(10), c.precision) + N',' + CONVERT(NVARCHAR(10), c.scale) + N')'
            WHEN t.name IN (N'datetime2', N'time', N'datetimeoffset')
              THEN N'(' + CONVERT(NVARCHAR(10), c.scale) + N')'
            ELSE N''
          END
        + CASE WHEN c.is_identity = 1 THEN N' IDENTITY(1,1)' ELSE N'' END
        + CASE WHEN c.is_nullable = 1 THEN N' NULL' ELSE N' NOT NULL' END
      FROM tempdb.sys.columns c
      JOIN tempdb.sys.types t ON t.user_type_id = c.user_type_id
      WHERE c.object_id = @OBJID
      ORDER BY c.column_id
      FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 1, N'') + @LF + N');' + @LF;
    SELECT N'dbo' AS SchemaName, @TBLNAME AS TableName, @FINAL AS Item;
    RETURN;
  END;

  SET @OBJID = OBJECT_ID(@QUALIFIED);
  SELECT @TYPE = RTRIM(o.type) FROM sys.objects o WHERE o.object_id = @OBJID;

  IF @TYPE IN (N'P', N'V', N'TR', N'FN', N'IF', N'TF')
  BEGIN
    SELECT N'IF OBJECT_ID(''' + REPLACE(@QUALIFIED, N'''', N'''''') + N''') IS NOT NULL DROP '
      + CASE @TYPE WHEN N'P' THEN N'PROCEDURE' WHEN N'V' THEN N'VIEW' WHEN N'TR' THEN N'TRIGGER' ELSE N'FUNCTION' END
      + N' ' + @QUALIFIED + N';' + @LF + N'GO' + @LF + OBJECT_DEFINITION(@OBJID) AS Item;
    RETURN;
  END;

  IF @TYPE IS NULL OR @TYPE <> N'U'
  BEGIN
    SELECT CAST(NULL AS SYSNAME) AS SchemaName, CAST(NULL AS SYSNAME) AS TableName,
           CAST(NULL AS NVARCHAR(MAX)) AS Item WHERE 1 = 0;
    RETURN;
  END;

  -- Columns.
  SET @FINAL = N'CREATE TABLE ' + @QUALIFIED + N' (' + STUFF((
    SELECT N',' + @LF + N'    ' + QUOTENAME(c.name) + N' '
      + CASE
          WHEN cc.definition IS NOT NULL
            THEN N'AS ' + cc.definition + CASE WHEN cc.is_persisted = 1 THEN N' PERSISTED' ELSE N'' END
          ELSE
            CASE
              WHEN t.is_user_defined = 1 THEN QUOTENAME(SCHEMA_NAME(t.schema_id)) + N'.' + QUOTENAME(t.name)
              WHEN t.name IN (N'varchar', N'char', N'varbinary', N'binary')
                THEN t.name + N'(' + CASE WHEN c.max_length = -1 THEN N'max' ELSE CONVERT(NVARCHAR(10), c.max_length) END + N')'
              WHEN t.name IN (N'nvarchar', N'nchar')
                THEN t.name + N'(' + CASE WHEN c.max_length = -1 THEN N'max' ELSE CONVERT(NVARCHAR(10), c.max_length / 2) END + N')'
              WHEN t.name IN (N'decimal', N'numeric')
                THEN t.name + N'(' + CONVERT(NVARCHAR(10), c.precision) + N',' + CONVERT(NVARCHAR(10), c.scale) + N')'
              WHEN t.name IN (N'datetime2', N'time', N'datetimeoffset')
                THEN t.name + N'(' + CONVERT(NVARCHAR(10), c.scale) + N')'
              WHEN t.name = N'float' AND c.precision <> 53
                THEN t.name + N'(' + CONVERT(NVARCHAR(10), c.precision) + N')'
              ELSE t.name
            END
            + CASE WHEN c.collation_name IS NOT NULL
                        AND c.collation_name <> CONVERT(SYSNAME, DATABASEPROPERTYEX(DB_NAME(), 'Collation'))
                   THEN N' COLLATE ' + c.collation_name ELSE N'' END
            + CASE WHEN ic.object_id IS NOT NULL
                   THEN N' IDENTITY(' + CONVERT(NVARCHAR(40), ic.seed_value) + N',' + CONVERT(NVARCHAR(40), ic.increment_value) + N')'
                   ELSE N'' END
            + CASE WHEN c.is_nullable = 1 THEN N' NULL' ELSE N' NOT NULL' END
            + CASE WHEN dc.definition IS NOT NULL
                   THEN N' CONSTRAINT ' + QUOTENAME(dc.name) + N' DEFAULT ' + dc.definition ELSE N'' END
        END
    FROM sys.columns c
    JOIN sys.types t ON t.user_type_id = c.user_type_id
    LEFT JOIN sys.computed_columns cc ON cc.object_id = c.object_id AND cc.column_id = c.column_id
    LEFT JOIN sys.identity_columns ic ON ic.object_id = c.object_id AND ic.column_id = c.column_id
    LEFT JOIN sys.default_constraints dc ON dc.parent_object_id = c.object_id AND dc.parent_column_id = c.column_id
    WHERE c.object_id = @OBJID
    ORDER BY c.column_id
    FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 1, N'');

  -- Primary-key and unique constraints.
  SET @FINAL = @FINAL + ISNULL((
    SELECT N',' + @LF + N'    CONSTRAINT ' + QUOTENAME(kc.name)
      + CASE kc.type WHEN 'PK' THEN N' PRIMARY KEY ' ELSE N' UNIQUE ' END
      + CASE WHEN i.type = 1 THEN N'CLUSTERED' ELSE N'NONCLUSTERED' END + N' ('
      + STUFF((
          SELECT N', ' + QUOTENAME(c.name) + CASE WHEN xc.is_descending_key = 1 THEN N' DESC' ELSE N' ASC' END
          FROM sys.index_columns xc
          JOIN sys.columns c ON c.object_id = xc.object_id AND c.column_id = xc.column_id
          WHERE xc.object_id = i.object_id AND xc.index_id = i.index_id AND xc.is_included_column = 0
          ORDER BY xc.key_ordinal
          FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 2, N'') + N')'
    FROM sys.key_constraints kc
    JOIN sys.indexes i ON i.object_id = kc.parent_object_id AND i.index_id = kc.unique_index_id
    WHERE kc.parent_object_id = @OBJID
    ORDER BY kc.type, kc.name
    FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), N'');

  -- Check constraints.
  SET @FINAL = @FINAL + ISNULL((
    SELECT N',' + @LF + N'    CONSTRAINT ' + QUOTENAME(ck.name) + N' CHECK ' + ck.definition
    FROM sys.check_constraints ck
    WHERE ck.parent_object_id = @OBJID
    ORDER BY ck.name
    FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), N'');

  SET @FINAL = @FINAL + @LF + N');' + @LF;

  -- Foreign keys.
  SET @FINAL = @FINAL + ISNULL((
    SELECT N'ALTER TABLE ' + @QUALIFIED + N' ADD CONSTRAINT ' + QUOTENAME(fk.name) + N' FOREIGN KEY ('
      + STUFF((
          SELECT N', ' + QUOTENAME(COL_NAME(fkc.parent_object_id, fkc.parent_column_id))
          FROM sys.foreign_key_columns fkc
          WHERE fkc.constraint_object_id = fk.object_id
          ORDER BY fkc.constraint_column_id
          FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 2, N'')
      + N') REFERENCES ' + QUOTENAME(OBJECT_SCHEMA_NAME(fk.referenced_object_id)) + N'.'
      + QUOTENAME(OBJECT_NAME(fk.referenced_object_id)) + N' ('
      + STUFF((
          SELECT N', ' + QUOTENAME(COL_NAME(fkc.referenced_object_id, fkc.referenced_column_id))
          FROM sys.foreign_key_columns fkc
          WHERE fkc.constraint_object_id = fk.object_id
          ORDER BY fkc.constraint_column_id
          FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 2, N'') + N')'
      + CASE WHEN fk.delete_referential_action <> 0
             THEN N' ON DELETE ' + REPLACE(fk.delete_referential_action_desc, N'_', N' ') ELSE N'' END
      + CASE WHEN fk.update_referential_action <> 0
             THEN N' ON UPDATE ' + REPLACE(fk.update_referential_action_desc, N'_', N' ') ELSE N'' END
      + N';' + @LF
    FROM sys.foreign_keys fk
    WHERE fk.parent_object_id = @OBJID
    ORDER BY fk.name
    FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), N'');

  -- Indexes that belong to no constraint.
  SET @FINAL = @FINAL + ISNULL((
    SELECT N'CREATE ' + CASE WHEN i.is_unique = 1 THEN N'UNIQUE ' ELSE N'' END
      + CASE WHEN i.type = 1 THEN N'CLUSTERED' ELSE N'NONCLUSTERED' END
      + N' INDEX ' + QUOTENAME(i.name) + N' ON ' + @QUALIFIED + N' ('
      + STUFF((
          SELECT N', ' + QUOTENAME(c.name) + CASE WHEN xc.is_descending_key = 1 THEN N' DESC' ELSE N' ASC' END
          FROM sys.index_columns xc
          JOIN sys.columns c ON c.object_id = xc.object_id AND c.column_id = xc.column_id
          WHERE xc.object_id = i.object_id AND xc.index_id = i.index_id AND xc.is_included_column = 0
          ORDER BY xc.key_ordinal
          FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 2, N'') + N')'
      + ISNULL(N' INCLUDE (' + STUFF((
          SELECT N', ' + QUOTENAME(c.name)
          FROM sys.index_columns xc
          JOIN sys.columns c ON c.object_id = xc.object_id AND c.column_id = xc.column_id
          WHERE xc.object_id = i.object_id AND xc.index_id = i.index_id AND xc.is_included_column = 1
          ORDER BY xc.index_column_id
          FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), 1, 2, N'') + N')', N'')
      + CASE WHEN i.has_filter = 1 THEN N' WHERE ' + i.filter_definition ELSE N'' END
      + N';' + @LF
    FROM sys.indexes i
    WHERE i.object_id = @OBJID AND i.type IN (1, 2) AND i.is_primary_key = 0
      AND i.is_unique_constraint = 0 AND i.name IS NOT NULL
    ORDER BY i.name
    FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), N'');

  -- Rules bound to columns.
  SET @FINAL = @FINAL + ISNULL((
    SELECT N'EXEC sp_bindrule N''' + REPLACE(QUOTENAME(OBJECT_SCHEMA_NAME(c.rule_object_id)) + N'.'
        + QUOTENAME(OBJECT_NAME(c.rule_object_id)), N'''', N'''''') + N''', N'''
      + REPLACE(@QUALIFIED + N'.' + QUOTENAME(c.name), N'''', N'''''') + N''';' + @LF
    FROM sys.columns c
    WHERE c.object_id = @OBJID AND c.rule_object_id <> 0
    ORDER BY c.column_id
    FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), N'');

  -- Extended properties of the table and its columns.
  SET @FINAL = @FINAL + ISNULL((
    SELECT N'EXEC sys.sp_addextendedproperty @name = N''' + REPLACE(ep.name, N'''', N'''''')
      + N''', @value = N''' + REPLACE(CONVERT(NVARCHAR(MAX), ep.value), N'''', N'''''')
      + N''', @level0type = N''SCHEMA'', @level0name = N''' + REPLACE(@SCHEMANAME, N'''', N'''''')
      + N''', @level1type = N''TABLE'', @level1name = N''' + REPLACE(@TBLNAME, N'''', N'''''') + N''''
      + CASE WHEN ep.minor_id > 0
             THEN N', @level2type = N''COLUMN'', @level2name = N'''
               + REPLACE(COL_NAME(ep.major_id, ep.minor_id), N'''', N'''''') + N''''
             ELSE N'' END
      + N';' + @LF
    FROM sys.extended_properties ep
    WHERE ep.class = 1 AND ep.major_id = @OBJID
    ORDER BY ep.minor_id, ep.name
    FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), N'');

  -- Triggers, each in a batch of its own.
  SET @FINAL = @FINAL + ISNULL((
    SELECT N'GO' + @LF + OBJECT_DEFINITION(tr.object_id) + @LF
    FROM sys.triggers tr
    WHERE tr.parent_id = @OBJID
    ORDER BY tr.name
    FOR XML PATH(''), TYPE).value('.', 'NVARCHAR(MAX)'), N'');

  SELECT @SCHEMANAME AS SchemaName, @TBLNAME AS TableName, @FINAL AS Item;
END;
